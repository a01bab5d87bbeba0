
#pragma once

#include <QString>
#include <QStringList>

namespace nuv
{

struct AppContext;

// forumsetting "ログの登録" without its window: the log files chosen for registration, and
// their registration (RegisterLogFiles, in one run).
class LogRegistration
{
public:
    explicit LogRegistration(AppContext &ctx) : m_ctx(ctx) {}

    QStringList logs; // logfilelist, sorted

    // swforumfilesel "追加(&A)": the file chooser over the log directory with the log patterns;
    // each chosen file joins the list unless it is listed already or lies in the program
    // directory (the program's own store is never registered again). The number added.
    int add();
    // swdeletelog "削除(&D)" with the selected row (-1: none).
    bool remove(int row);
    // swfrmsellectend "登録(&E)": registers every listed log, emptying the list; true when the
    // dialog closes (false, after the message, with an empty list, or with the logs a stopped
    // run did not reach).
    bool registerAll();

private:
    AppContext &m_ctx;
};

// True when the path lies in the directory or below it (compared as cleaned absolute paths).
bool PathIsUnder(const QString &path, const QString &dir);

} // namespace nuv
