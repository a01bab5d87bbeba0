#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/forms.h"
#include "app/forum_ref.h"
#include "reader/reader_lists.h"

namespace nuv
{

struct AppContext;

// What the reader's choice dialogs show and do, without their windows.

// FRMSET2 "フォーラムの指定": the forums found in the picked file ChosenLogFile. Gives the
// chosen forum (code and the title of its first header).
class FileForumChoice
{
public:
    explicit FileForumChoice(AppContext &ctx);

    // Sets ChosenFileMode to -1 (the message display then offers no response) and reads the
    // file: one row per forum code met, whatever other forums stand between its headers. With
    // no forum header at all, the message and an empty list.
    void load();
    QList<ForumRef> forums;    // FORUMLISTSEL, in the order the list shows them (by their text)
    QStringList items() const; // "(" + code + ")" + title
    int selected = -1;         // the first row when there is one

    // 指定(&I) or a double click on a row (-1: none selected): the forum of the row is chosen.
    // False when no row was chosen.
    bool choose(int row);
    // 取消(&C): nothing chosen.
    void cancel() { chosen.reset(); }

    std::optional<ForumRef> chosen;

private:
    AppContext &m_ctx;
};

// hypernotes "ベースノートの選択": the notes of the log split into LogView.
class NoteChoice
{
public:
    explicit NoteChoice(AppContext &ctx);

    // The rows (with the message when there is none) and the forum label.
    void load();
    QString forumLabel;  // NOTEFILE
    QList<NoteRow> rows; // NOTELIST, in slot order (the list sorts them by text)

    // 決定(&S) or a double click: the note slot becomes the current note and the response list
    // titlesel opens over the list. Nothing for slot 0 (no row chosen).
    void choose(int slot);

private:
    AppContext &m_ctx;
};

// basesel "ベースノートの選択": the base notes of the forum's index that have monthly note
// logs. It fills LogView's note slots with them.
class IndexNoteChoice
{
public:
    explicit IndexNoteChoice(AppContext &ctx);

    // False (after the message) when no base note qualifies.
    bool load();
    QString forumLabel;  // NOTEFILE
    QList<NoteRow> rows; // NOTELIST, in index order (the list sorts them by text)

    // 決定(&S) or a double click: the note slot becomes the current note of LogView, and the
    // choice is Done. False for slot 0 (no row chosen).
    bool choose(int slot);
    // 取消(&C): nothing chosen.
    void cancel() { chosen.reset(); }

    std::optional<Done> chosen;

private:
    AppContext &m_ctx;
};

// loghistory "ベースノートの履歴指定" (the months of the current note) and frmhistory
// "フォーラムの履歴指定" (the previous version's months of the forum and its latest capture).
class HistoryChoice
{
public:
    static HistoryChoice forNote(AppContext &ctx);
    static HistoryChoice forForum(AppContext &ctx);

    QStringList items; // frmlist, in time order
    int selected = -1; // the first row when there is one

    // 決定(&S) or a double click on a row (-1: none): with none, the message and false;
    // otherwise ReaderLogPath names the month's file (the dialog then gives Done).
    bool choose(int index);
    // 取消(&C): nothing chosen.
    void cancel() {}

private:
    explicit HistoryChoice(AppContext &ctx) : m_ctx(ctx) {}

    AppContext &m_ctx;
    QStringList m_paths;
};

// basesel gives Done once a note is current in LogView; loghistory and frmhistory once the month's
// file is in ReaderLogPath. Both are the reader's shared place in the log, read by the forms
// that follow.
template <> struct FormIo<Form::FRMSET2> {
    using Input = NoInput;
    using Result = ForumRef;
    // Picks the current forum's latest capture (reader_demo.cpp).
    static Input standalone(AppContext &ctx);
};
template <> struct FormIo<Form::basesel> : GoesOnOrCancels {
};
template <> struct FormIo<Form::loghistory> : GoesOnOrCancels {
};
template <> struct FormIo<Form::frmhistory> : GoesOnOrCancels {
};

} // namespace nuv
