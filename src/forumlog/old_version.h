#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include "app/forum_ref.h"

namespace nuv
{

struct AppContext;

// The previous version's monthly forum logs ("#YY-MM.log" in the forum's directory) of a forum,
// in time order (two-digit years through the shared century rule; names that are no month come
// last, by name). At most `limit` files.
QStringList OldVersionLogs(const AppContext &ctx, const QString &code, int limit = 999);

// oldversion "旧バージョンからログを移行": the registered forums that still hold old logs, and
// their migration through RegisterLogFiles.
class OldVersionMigration
{
public:
    explicit OldVersionMigration(AppContext &ctx);

    // Fills the list (forum table order); says so when there is no forum table or nothing to
    // migrate.
    void load();
    QList<ForumRef> forums;
    // frmlist: forum name + "(" + code + ")" for each forum.
    QStringList items() const;
    QList<int> marked; // the rows marked when the list was filled

    // 変換 on the marked rows: every old log of those forums is registered and filed, and
    // deleted once its messages are in the store; a log whose filing failed stays, and the user
    // is told which. False (the dialog stays) when no row is marked.
    bool convert(const QList<int> &markedRows);

    // The old logs that stayed in the last convert().
    QStringList kept;

private:
    AppContext &m_ctx;
};

} // namespace nuv
