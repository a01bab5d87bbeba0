// The forum log splitter files any capture inside its program directory and nowhere else.
#include <cstdint>
#include <cstdlib>

#include "forumlog/splitter.h"
#include "fuzz_support.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    nuv::fuzz::ensureApplication();
    static nuv::fuzz::Env env;
    env.reset();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString capture = nuv::JoinPath(env.ctx.settings.logDir, QStringLiteral("cap.log"));
    if (!nuv::ReplaceFileAtomically(capture, bytes))
        std::abort();
    try {
        nuv::SplitForumLog(env.ctx, capture);
    } catch (const nuv::ProgramEnd &) {
        // a question answered "end the program": no fault of the reader
    }
    if (!env.onlyOwnFolders())
        std::abort();
    return 0;
}
