// The INDEX listing scanner and its row reader, over any lines.
#include <cstdint>

#include "forumlog/log_format.h"
#include "mail/log_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    nuv::IndexListingScanner scanner;
    for (const QString &line : nuv::CaptureLines(bytes)) {
        const auto ev = scanner.feed(line);
        nuv::IndexRow row;
        (void)nuv::ParseIndexRow(ev.line, row);
    }
    (void)scanner.feed(QString());
    return 0;
}
