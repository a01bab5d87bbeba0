// The code page: any bytes decode, and encode back to exactly the same bytes.
#include <cstdint>
#include <cstdlib>

#include "platform/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString text = nuv::DecodeAnsi(bytes);
    if (nuv::EncodeAnsi(text) != bytes)
        std::abort();
    if (nuv::AnsiLength(text) != bytes.size())
        std::abort();
    (void)nuv::DisplayWidth(text);
    return 0;
}
