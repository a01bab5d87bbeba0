#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/communication_form.h"
#include "app/program_files.h"

namespace nuv
{

struct AppContext;

// The terminal's host entry for the service and its communication settings, kept in the
// terminal's own settings file hideterm.ini (kTerminalIniName) in the Windows directory.

// The script the host entry runs, in the terminal's script directory.
inline const QString kTerminalScriptName = QStringLiteral("nuvkrmo.scr");
// The service's access points, in the program directory.
inline const QString kAccessPointList = QStringLiteral("tellist.txt");

// Path of hideterm.ini in the Windows directory.
QString TerminalIniPath(const AppContext &ctx);

// The rest of the first line of hideterm.ini whose lower-case form contains the lower-case key:
// the line's rightmost (line length - key length) characters. Nothing when the file or the key
// is missing.
std::optional<QString> FindTerminalSetting(const AppContext &ctx, const QString &key);
// The same, with empty text for a missing file or key.
QString TerminalSetting(const AppContext &ctx, const QString &key);

// The numbers written into a new host entry, and the ones that take over when the newer
// access-point list tellist2.txt replaces tellist.txt (displayed form).
inline const QString kDefaultDialNo = QStringLiteral("0355550101");
inline const QString kDefaultDialNo2 = QStringLiteral("0355550102");
inline const QString kNewDefaultDialNo = QStringLiteral("03-5555-0201");
inline const QString kNewDefaultDialNo2 = QStringLiteral("03-5555-0202");

// Lines of hideterm.ini with the host entry "nuvascii" added (host list entry, [_NewHost] mark,
// the [NUVASCII] section). Pure: the rewrite that RegisterTerminalHost writes.
QStringList AddTerminalHostLines(const QStringList &lines);

// Adds the host entry to hideterm.ini (keeping the previous file as hideterm.old), then opens
// the communication settings dialog hidecntrolsetting, in which they must be registered.
// False, with a message shown, when the file could not be rewritten.
bool RegisterTerminalHost(AppContext &ctx);

// One row of the access-point list tellist.txt.
struct AccessPoint {
    QString area;
    QString speed;
    QString number;  // displayed form, may hold "-" and blanks
    QString variant; // "0", "1" or "2"
    QString display; // area + " " + number + " (" + speed + ")"
};

// Reads an access-point list (five quoted fields a line). Rows with fewer fields are skipped.
QList<AccessPoint> ReadAccessPoints(const QString &path);

// A telephone number without "-" and blanks.
QString DialDigits(const QString &number);

// What the communication settings dialog (hidecntrolsetting) holds while it is open, and what
// its register button writes. The dialog only wires widgets to this.
class CommunicationSettings
{
public:
    explicit CommunicationSettings(AppContext &ctx,
                                   CommunicationSetup how = CommunicationSetup::Optional)
        : setup(how), m_ctx(ctx)
    {
    }

    // Required: the dialog's 取消 is greyed.
    const CommunicationSetup setup;
    bool canCancel() const { return setup != CommunicationSetup::Required; }
    // `registered` once registerSettings() wrote them.
    std::optional<Done> registered;

    // Reads the host section of hideterm.ini, lets tellist2.txt take over when due, reads the
    // access-point list and matches the two numbers against it.
    void load();

    // The rules for a changed text of the first or second number box. chooseSecond gives false
    // (after the refusal message) when the access point's script variant differs from the first
    // one's; *putBack is then the text to show in the box again.
    void chooseFirst(const QString &boxText);
    bool chooseSecond(const QString &boxText, QString *putBack = nullptr);

    // True when the number read at load was found in the list (the box text then runs the
    // choice rules as typed text would).
    bool firstListed() const { return m_firstListed; }
    bool secondListed() const { return m_secondListed; }

    QString firstBoxText() const;
    QString secondBoxText() const;

    // "登録(&U)": false (after the message) when no listed first number was chosen; otherwise
    // rewrites hideterm.ini and installs the script variant's nuvkrmo.scr.
    bool registerSettings();

    static const QList<int> &rates();

    QList<AccessPoint> points;
    QString firstNumber, firstArea, firstSpeed;
    QString secondNumber, secondArea, secondSpeed;
    qint32 rate = 0;
    QString scriptVariant;

private:
    AppContext &m_ctx;
    bool m_firstListed = false;
    bool m_secondListed = false;
};

// Rewrites the host section's numbers and rate (the register button's file change). Pure.
QStringList UpdateTerminalHostLines(const QStringList &lines, const QString &dialNo,
                                    const QString &dialNo2, qint32 rate);

} // namespace nuv
