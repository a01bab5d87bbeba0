#include "registry/forum_choice.h"

#include "app/app_context.h"
#include "platform/paths.h"
#include "registry/forum_table.h"
#include "registry/registry_messages.h"

namespace nuv
{

QString LatestCapturePath(const AppContext &ctx, const QString &code)
{
    const QString base = ForumFileBase(ctx, code);
    return JoinPath(JoinPath(ctx.settings.programDir, base), base + QStringLiteral(".log"));
}

ForumChoice::ForumChoice(AppContext &ctx) : m_ctx(ctx)
{
}

void ForumChoice::load()
{
    m_ctx.reader.ChosenFileMode = 0;
    items.clear();
    m_rows.clear();
    ForumTable table;
    if (!table.load(m_ctx)) {
        // Something is there that cannot be read as the table (not a file, no access).
        const QString path = ForumTable::path(m_ctx);
        if (FileExists(path) || DirExists(path)) {
            Tell(m_ctx, kForumTableBroken);
            m_ctx.endProgram();
        }
        Tell(m_ctx, kNoForumRegistered);
        return;
    }
    if (table.rows.isEmpty()) {
        Tell(m_ctx, kNoForumRegistered);
        return;
    }
    for (const ForumEntry &e : table.rows) {
        m_rows.append({e.code, e.name});
        items.append(QLatin1Char('(') + e.code + QLatin1Char(')') + e.name);
    }
}

void ForumChoice::choose(const QString &item, bool exactCase)
{
    m_ctx.dialog.StatusFlag = 1;
    if (item.isEmpty())
        return;
    const QString code = ForumCodeOf(item);
    const Qt::CaseSensitivity cs = exactCase ? Qt::CaseSensitive : Qt::CaseInsensitive;
    QString name;
    for (const Row &r : m_rows) {
        if (r.code.compare(code, cs) == 0) {
            name = r.name;
            break;
        }
    }
    m_ctx.dialog.CurrentForumCode = code;
    m_ctx.dialog.CurrentForumName = name;
    m_ctx.reader.ReaderLogPath = LatestCapturePath(m_ctx, code);
    m_ctx.dialog.StatusFlag = 0;
}

void ForumChoice::cancel()
{
    m_ctx.dialog.StatusFlag = 1;
}

} // namespace nuv
