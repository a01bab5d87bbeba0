// The quoted-field reader, line by line and over many lines as one record stream.
#include <cstdint>
#include <cstdlib>

#include "platform/quoted_fields.h"
#include "platform/text_codec.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    QStringList lines;
    for (const QByteArray &line : bytes.split('\n')) {
        lines << nuv::DecodeAnsi(line.endsWith('\r') ? line.chopped(1) : line);
        (void)nuv::SplitFields(lines.last());
    }
    nuv::FieldReader r(lines);
    for (qsizetype n = 0; !r.atEnd(); ++n) {
        (void)r.readText();
        if (n > bytes.size() + 1)
            std::abort(); // every field read moves on
    }
    return 0;
}
