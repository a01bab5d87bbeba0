#pragma once

#include <QString>
#include <QStringList>

namespace nuv
{

struct AppContext;

// envjunkaisetting "巡回設定" without its widgets: two patrol options and the handling of old
// monthly logs (move, delete or copy them after a patrol, where to, and whether to archive).
class OldLogSettings
{
public:
    explicit OldLogSettings(AppContext &ctx);

    enum class Action { None, Move, Delete, Copy };      // optmove, optdelete, optcopy
    enum class ArchiveName { None, RunMonth, LogMonth }; // optdate, optcmnt

    static QStringList yearItems();  // cmbyear: "  －－", " 1年" ... " 3年"
    static QStringList monthItems(); // cmbmonth: "  －－", " 1ヶ月" ... "11ヶ月"

    // Shows the stored settings.
    void load();

    bool once = false;       // chkfrmonce
    bool firstMonth = false; // chkfrmcmntjunkai (shown, never changed here)
    bool logMove = false;    // chklogmove
    Action action = Action::None;
    int yearIndex = 0;     // cmbyear
    int monthIndex = 0;    // cmbmonth
    bool now = false;      // chknow "即時"
    QString directory;     // txtview
    bool compress = false; // chkcmpress
    ArchiveName archiveName = ArchiveName::None;
    bool archiverAvailable = false; // chkcmpress can be ticked

    bool pastLogEnabled() const { return logMove; } // frmpastlog
    // frmmvcp: only a move or a copy has a target.
    bool targetEnabled() const
    {
        return logMove && (action == Action::Move || action == Action::Copy);
    }
    bool archiveNamesEnabled() const { return compress && archiverAvailable; } // frmcmp

    void setLogMove(bool on);
    void chooseAction(Action a);
    void setCompress(bool on);
    // Clearing 即時 while no period is chosen moves the month list to " 1ヶ月".
    void setNow(bool on);
    // swview "参照(&V)": the directory chooser; unless cancelled, its choice goes to txtview.
    void browse();
    // swjunkaiupdate "登録(&U)": checks, stores and saves the settings; false (the dialog stays)
    // when a check failed.
    bool registerSettings();

private:
    AppContext &m_ctx;
};

} // namespace nuv
