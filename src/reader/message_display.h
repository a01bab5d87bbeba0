#pragma once

#include <QString>
#include <QStringList>

namespace nuv
{

struct AppContext;

// cmntnote and cmntshow "発言の内容": one response of LogView at a time, with previous and next
// under the speaker filter, a deletion mark of the window's own, and the hand-overs to the
// response composer, the mail composer and the profile display. Without their windows.
class MessageDisplay
{
public:
    // Notes: opened from titlesel (the editor starts in a normal window); Months: from
    // responsesel (the editor starts minimised where windows have such a state).
    enum class Kind { Notes, Months };
    MessageDisplay(AppContext &ctx, Kind kind);
    Kind kind() const { return m_kind; }

    // Shows the current response and sets the buttons.
    void open();

    QString forumLabel;      // titlelabel
    QString noteLine;        // ntsnmlbl
    QString resNo;           // lblresno
    QString headLine;        // lbltitl
    QString text;            // cmntTxt, as stored (CR LF line ends)
    bool canBack = false;    // swprecmnt
    bool canNext = false;    // swaftercmnt
    bool canDelete = false;  // swdelt: the user's own response
    bool canRespond = false; // swresmake: not for a picked file, and the composer is there
    bool canMail = false;    // swmailmake
    bool canProfile = false; // swprofile
    QString deleteCaption;   // "削除(&D)" or "復活(&D)"
    int deletionMark = -1;   // -1: not marked; 0: marked

    void back();         // 前へ(&B)
    void next();         // 後へ(&N)
    void toggleDelete(); // 削除(&D) / 復活(&D)
    void respond();      // ﾚｽﾎﾟﾝｽ(&R)
    void mail();         // ﾒｰﾙ(&M)
    void profile();      // ﾌﾟﾛﾌｨｰﾙ(&P)

    // The editor started last (for tests and the log): program and arguments; empty when none.
    QString startedEditor;
    QStringList startedArguments;

private:
    void show(int slot);
    bool belongs(int slot, int noteSlot) const;
    int nearest(int from, int step) const; // nearest belonging slot; 0 when none
    void startEditor(const QString &file);

    AppContext &m_ctx;
    Kind m_kind;
};

// Starts the user's editor (editor=) on a file with an argument list. Nothing when the setting
// names no existing file or the file is missing; a failure to start is ignored. True when an
// editor was started.
bool StartUserEditor(const AppContext &ctx, const QString &file);

} // namespace nuv
