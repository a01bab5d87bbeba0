#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/forms.h"
#include "app/forum_ref.h"
#include "patrol/index_capture.h"

namespace nuv
{

struct AppContext;

// junkaiset "巡回ベースノートの指定" without its window: the forums whose index arrived, the
// listing of the forum shown with the base notes chosen, and the second session's plan. The
// choice of each forum is kept in its B.jnk and B.tst.
class BaseNoteSelection
{
public:
    explicit BaseNoteSelection(AppContext &ctx) : m_ctx(ctx) {}

    // Loading: the forums of nuvinit.txt whose capture is there (the message when nuvinit.txt
    // is missing); the first one is shown.
    void load();

    QList<ForumRef> forums; // cmbforum, sorted by their "(code)name"
    QStringList forumItems() const;
    int shownForum = -1;      // the entry of cmbforum shown
    QString current;          // the forum code shown; empty until a forum is shown
    QList<BaseNoteItem> rows; // lstbase, sorted by their texts
    QStringList items() const;
    QList<bool> selected; // one per row

    // Picking an entry of cmbforum: saves the shown forum's choice, then shows the picked one.
    void selectForum(int index);
    // A click in lstbase.
    void setSelected(int row, bool on);
    // swbaseset "ﾍﾞｰｽﾉｰﾄNo.指定(&B)": basenoset for the forum shown; the number it gives is
    // selected, added first as a typed item when the listing lacks it. The first row selected,
    // or -1.
    int chooseNumber();
    // swaccess "ASCII netに接続(&A)": saves the shown choice, writes the second step's plan and
    // starts the terminal. True when the terminal runs: the dialog closes and the session
    // follows (the flow that opened the dialog runs it).
    bool access();
    // swcan "取消(&C)": B.jnk of the forum shown; nuvinit.txt stays for another opening.
    void cancel();

    // The texts of the rows selected.
    QStringList chosenItems() const;

private:
    QList<BaseNoteItem> chosenRows() const;
    void fill();
    void save(bool jnkOnly);

    AppContext &m_ctx;
};

// basenoset "ベースノート番号の指定" without its window: a base-note number of a forum, with
// its title from B.dat as it is typed.
class BaseNoteNumber
{
public:
    // code: the forum whose base note is asked for.
    BaseNoteNumber(AppContext &ctx, const QString &code);

    QString forumText;      // lblforum
    QString titleText;      // lblbasename
    bool okEnabled = false; // swok

    // Each change of txtbaseno.
    void setText(const QString &text);
    // swok "決定(&S)": true (and `chosen` set) when a number was typed (the dialog closes).
    bool confirm();
    // Command2 "取消(&C)", and the window's frame: nothing chosen.
    void cancel() { chosen.reset(); }

    std::optional<qint64> chosen;

private:
    AppContext &m_ctx;
    QString m_code;
    qint64 m_number = 0;
};

template <> struct FormIo<Form::basenoset> {
    using Input = QString; // the forum's code
    using Result = qint64; // the base-note number typed, above 0
    // The first 2-step forum of the table (else its first forum), as the base-note choice asks.
    static QString standalone(AppContext &ctx);
};

} // namespace nuv
