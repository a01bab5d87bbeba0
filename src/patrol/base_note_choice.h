#pragma once

#include <QList>
#include <QString>
#include <QStringList>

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

    QStringList forums;   // cmbforum, sorted
    int shownForum = -1;  // the entry of cmbforum shown
    QString current;      // the forum code shown; empty until a forum is shown
    QStringList items;    // lstbase, sorted
    QList<bool> selected; // one per item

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

    QStringList chosenItems() const;

private:
    void fill();
    void save(bool jnkOnly);

    AppContext &m_ctx;
};

// basenoset "ベースノート番号の指定" without its window: a base-note number of the forum in
// CurrentForumCode, with its title from B.dat as it is typed. It hands the number back in
// DialogArgs slot 1 with StatusFlag 0; StatusFlag 1 when cancelled.
class BaseNoteNumber
{
public:
    explicit BaseNoteNumber(AppContext &ctx);

    QString forumText;      // lblforum
    QString titleText;      // lblbasename
    bool okEnabled = false; // swok

    // Each change of txtbaseno.
    void setText(const QString &text);
    // swok "決定(&S)": true when a number was handed back (the dialog closes).
    bool confirm();
    // Command2 "取消(&C)", and the window's frame.
    void cancel();

private:
    AppContext &m_ctx;
    QString m_code;
    qint64 m_number = 0;
};

} // namespace nuv
