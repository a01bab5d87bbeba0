// The mail and notice captures: filed, then listed as the readers list them.
#include <cstdint>
#include <cstdlib>

#include "fuzz_support.h"
#include "mail/info_log.h"
#include "mail/log_scanner.h"
#include "mail/mail_log.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"

namespace
{
// Both captures are filed first, because the lists are then built from this month's filed logs
// rather than from the raw capture.
void run(nuv::fuzz::Env &env)
{
    nuv::SplitMailLog(env.ctx);
    nuv::SplitInfoLog(env.ctx);

    // The lists over the capture as filed.
    const QString mailLog =
        nuv::JoinPath(nuv::MailDirectory(env.ctx), nuv::MonthlyLogName(env.ctx.clock.today()));
    env.ctx.reader.ReaderLogPath = mailLog;
    nuv::BuildReceivedMailList(env.ctx);
    (void)nuv::MailListItems(env.ctx.reader.ReceivedMailList);
    // At most the first three listed mails are tried, and a reply request is built only for a mail
    // that ChooseMail accepts.
    for (int i = 1; i <= env.ctx.reader.ReceivedMailList.count() && i <= 3; ++i) {
        if (nuv::ChooseMail(env.ctx, i))
            (void)nuv::MailReplyRequest(env.ctx);
    }
    env.ctx.reader.ReaderLogPath =
        nuv::JoinPath(nuv::InfoDirectory(env.ctx), nuv::MonthlyLogName(env.ctx.clock.today()));
    nuv::BuildNoticeList(env.ctx);
    (void)nuv::NoticeListItems(env.ctx.reader.ReceivedMailList);
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    nuv::fuzz::ensureApplication();
    // One static environment serves every input and is reset before each run.
    static nuv::fuzz::Env env;
    env.reset();
    const QByteArray bytes(reinterpret_cast<const char *>(data), qsizetype(size));
    const QString L = env.ctx.settings.logDir;
    // The same input bytes serve as both the mail capture and the notice capture.
    nuv::ReplaceFileAtomically(nuv::JoinPath(L, nuv::kMailCaptureName), bytes);
    nuv::ReplaceFileAtomically(nuv::JoinPath(L, nuv::kInfoCaptureName), bytes);
    try {
        run(env);
    } catch (const nuv::ProgramEnd &) {
        // a question answered "end the program": no fault of the reader
    }
    // After the run, the input aborts unless the environment's own folder check passes.
    if (!env.onlyOwnFolders())
        std::abort();
    return 0;
}
