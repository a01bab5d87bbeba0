// The help file reader, over any document.
#include <cstdint>

#include "platform/help_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    nuv::HelpFile help;
    // Contents and topics are read only after a successful parse, and each listed topic's own
    // context is then looked up.
    if (help.parse(QString::fromUtf8(reinterpret_cast<const char *>(data), qsizetype(size)))) {
        (void)help.contentsHtml();
        for (const nuv::HelpTopic &t : help.topics())
            (void)help.find(t.context);
    }
    (void)help.find(0);
    return 0;
}
