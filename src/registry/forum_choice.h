#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/forms.h"
#include "app/forum_ref.h"

namespace nuv
{

struct AppContext;

// FRMSET "フォーラムの指定": the program's forum picker. The composers, the patrol settings and
// the readers open it with OpenForm<Form::FRMSET>, which gives the chosen forum, or nothing when
// none was chosen.
class ForumChoice
{
public:
    explicit ForumChoice(AppContext &ctx);

    // Reads forum.dat: the forums in the order the list shows them (by their "(code)name"). A
    // missing or empty table shows its message and leaves the list empty; a table that is there
    // but cannot be read shows the fatal message and ends the program.
    void load();
    QList<ForumRef> forums; // FORUMLISTSEL, one row each
    QStringList items() const;

    // 指定(&S) (exactCase) or a double click on a row: the forum of the row (by code, in either
    // case for a double click, the first such forum of the table). No row (-1) chooses nothing.
    // The dialog closes either way.
    void choose(int row, bool exactCase);
    // 取消(&C) and the window's frame: nothing chosen.
    void cancel() { chosen.reset(); }

    std::optional<ForumRef> chosen;

private:
    QList<ForumRef> m_tableOrder;
    AppContext &m_ctx;
};

template <> struct FormIo<Form::FRMSET> {
    using Input = NoInput;
    using Result = ForumRef;
};

} // namespace nuv
