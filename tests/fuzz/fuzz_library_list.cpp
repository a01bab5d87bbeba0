// The file list of a library (N.lib) and the kind list (N.knd), over any lines: every entry
// keeps its columns, and the list never holds more than its limit.
#include <cstdint>
#include <cstdlib>

#include "library/library_files.h"
#include "mail/log_scanner.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QStringList lines = nuv::CaptureLines(bytes);
    const nuv::LibraryListing listing = nuv::ParseLibraryList(lines);
    if (listing.entries.size() > nuv::kMaxListedFiles || listing.total < listing.entries.size())
        std::abort();
    for (const nuv::LibraryEntry &e : listing.entries) {
        // The number and the file name stand where the download request and its check take them.
        if (e.item.size() < 18 || e.item.at(5) != QLatin1Char(' ') || e.fileName().size() > 12)
            std::abort();
    }
    (void)nuv::KindItems(lines);
    (void)nuv::InformationText(lines);
    (void)nuv::PoolLinesFromCapture(lines);
    return 0;
}
