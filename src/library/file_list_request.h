#pragma once

#include <QStringList>

#include <optional>

#include "app/forms.h"
#include "library/library_files.h"
#include "library/library_session.h"

namespace nuv
{

struct AppContext;

// frmlibtypesel "<library>のライブラリ一覧の条件指定" without its widgets: the conditions of a
// file list request, the command file they make, and the session that fetches the list.
class FileListRequest
{
public:
    FileListRequest(AppContext &ctx, const QString &library) : library(library), m_ctx(ctx) {}

    // Reads the library's kinds.
    void load();

    QString library;
    QString caption() const;

    // Which option of a group of four is chosen: 0 none (無指定), 1 以下/以前, 2 同じ/その日,
    // 3 以上/以後.
    bool newOnly = false;     // Optnewlist; false: optalllist
    bool kindChosen = false;  // opttypeset; false: opttypenone
    QList<LibraryKind> kinds; // lstfiletype, in the order it shows them (by their text)
    QStringList kindItems() const;
    int kind = -1;         // its selected row
    QStringList keywords;  // lstkeycmnt, in the order added
    QStringList ids;       // lstid (sorted)
    QStringList fileNames; // lstfilename (sorted)
    int sizeCompare = 0;
    QString size; // txtfilesize
    int dateCompare = 0;
    QString date; // lbldate
    int countCompare = 0;
    QString count; // lblcnt: empty until the bar is moved
    int countValue = 1;

    // The inputs each group enables.
    bool kindListEnabled() const { return kindChosen; }
    bool sizeEnabled() const { return sizeCompare != 0; }
    bool dateEnabled() const { return dateCompare != 0; }
    bool countEnabled() const { return countCompare != 0; }

    // swkeyadd, swfileadd: false (after the message) for an empty text. The index of the added
    // row otherwise.
    int addKeyword(const QString &text);
    int addFileName(const QString &text);
    // swidadd: the user-ID chooser; the chosen IDs join lstid.
    void addIds();
    // swkeydelt, swiddelt, swfiledelt with the selected row (-1: none, told).
    void removeKeyword(int row);
    void removeId(int row);
    void removeFileName(int row);
    // swdate: the calendar up to today; lbldate from its answer.
    void chooseDate();
    // scrcnt moved.
    void setCount(int value);

    // The conditions as the command file takes them.
    FileListConditions conditions() const;
    // The checks of swok, in order; false after the first failure's message.
    bool check();
    // swok "ASCII netに接続(&A)": the checks, the session, the take-over of N.lib and the file
    // list libdownlist. True when the dialog closes.
    bool ok();
    // Whether ok() fetched the list.
    std::optional<Done> fetched;

    BusyHook busy;

private:
    AppContext &m_ctx;
};

// frmlibtypesel: opened for a library whose kinds were fetched; tells whether its list was
// fetched.
template <> struct FormIo<Form::frmlibtypesel> {
    using Input = QString; // the library
    using Result = Done;
    // The first library whose kinds were fetched.
    static Input standalone(AppContext &ctx);
};

// A file-size text keeps only the digits 0-9.
QString DigitsOnly(const QString &text);

} // namespace nuv
