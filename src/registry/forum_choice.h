#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace nuv
{

struct AppContext;

// The forum's latest capture B\B.log in the program directory (B: the forum's file base).
QString LatestCapturePath(const AppContext &ctx, const QString &code);

// FRMSET "フォーラムの指定": the program's forum picker. The composers, the patrol settings and
// the readers open it with ctx.openForm(Form::FRMSET) and read the result from the shared
// values: StatusFlag 0 with CurrentForumCode, CurrentForumName and ReaderLogPath set, or
// StatusFlag 1 when nothing was chosen.
class ForumChoice
{
public:
    explicit ForumChoice(AppContext &ctx);

    // Reads forum.dat: one item "(code)name" per row, in file order (the list sorts them).
    // A missing or empty table shows its message and leaves the list empty; a table that is
    // there but cannot be read shows the fatal message and ends the program.
    void load();
    QStringList items; // FORUMLISTSEL

    // 指定(&S) (exactCase) or a double click on the item shown: the forum of the item. An empty
    // item (no current row) gives StatusFlag 1. The dialog closes either way.
    void choose(const QString &item, bool exactCase);
    // 取消(&C) and the window's frame: StatusFlag 1.
    void cancel();

private:
    struct Row {
        QString code;
        QString name;
    };
    QList<Row> m_rows;
    AppContext &m_ctx;
};

} // namespace nuv
