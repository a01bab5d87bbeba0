/*
 * Reads and rewrites the terminal's hideterm.ini and backs the communication settings dialog.
 * AddTerminalHostLines and UpdateTerminalHostLines are pure line transforms. RegisterTerminalHost
 * and CommunicationSettings::registerSettings read the file with ReadLines, pass the lines through
 * one of those transforms, and write the result through RewriteTerminalIni, which keeps
 * hideterm.old. CommunicationSettings::load must run before the choice rules and registerSettings:
 * it fills the access points and numbers that chooseFirst and chooseSecond match against.
 * chooseFirst in turn sets the script variant that chooseSecond and registerSettings check.
 */
#include "patrol/terminal_host.h"

#include <QDate>

#include "app/app_context.h"
#include "app/number_text.h"
#include "app/text_cleanup.h"
#include "app/titles.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/quoted_fields.h"

namespace nuv
{

namespace
{

// Area and speed shown for a number that no access point in the list matches.
const QString kUnknown = QStringLiteral("不明");

// A case-sensitive substring test, so callers that accept either case test both spellings.
bool Has(const QString &line, const char16_t *text)
{
    return line.contains(QString::fromUtf16(text));
}

// Rewrites hideterm.ini with new lines, keeping the previous content as hideterm.old. The new
// file takes its place in one atomic rename, so a failure leaves the old settings in place.
bool RewriteTerminalIni(AppContext &ctx, const QStringList &lines)
{
    const QString ini = TerminalIniPath(ctx);
    const QString old = JoinPath(ctx.WindowsDir, QStringLiteral("hideterm.old"));
    QString error;
    // The backup is made only when there is an ini to keep; a failed copy returns false before any
    // new content is written.
    if (FileExists(ini) && !CopyFileBytes(ini, old, &error))
        return false;
    AtomicFile f(ini, JoinPath(ctx.WindowsDir, QStringLiteral("hideterm.new")));
    f.write(EncodeLines(lines));
    return f.commit();
}

} // namespace

QString TerminalIniPath(const AppContext &ctx)
{
    return JoinPath(ctx.WindowsDir, kTerminalIniName);
}

std::optional<QString> FindTerminalSetting(const AppContext &ctx, const QString &key)
{
    LineReader r;
    if (!r.open(TerminalIniPath(ctx)))
        return std::nullopt;
    // Both sides are lower-cased, so "ScriptPath=" also finds "scriptpath=". The key may sit
    // anywhere in the line, and the first such line wins.
    const QString lowerKey = key.toLower();
    QString line;
    while (r.readLine(line)) {
        if (line.toLower().contains(lowerKey))
            return line.right(std::max<qsizetype>(0, line.size() - key.size()));
    }
    return std::nullopt;
}

QString TerminalSetting(const AppContext &ctx, const QString &key)
{
    return FindTerminalSetting(ctx, key).value_or(QString());
}

QStringList AddTerminalHostLines(const QStringList &lines)
{
    QStringList out;
    bool inList = false;
    bool newHostSeen = false;
    bool entryWritten = false;
    // n counts lines from the [HostList] header on, header included, so it ends one past the
    // entries. A header, two entries and a blank line give NUVASCII=3.
    int n = 0;
    for (const QString &line : lines) {
        if (Has(line, u"[HostList]")) {
            inList = true;
            n = 0;
        } else if (inList && !line.contains(QLatin1Char('='))) {
            inList = false;
            out << QStringLiteral("NUVASCII=") + NumText(n);
            entryWritten = true;
        }
        ++n;
        // Each [_NewHost] header gets NUVASCII=1 right after it. Any NUVASCII=1 line after that
        // header is dropped so the mark is not doubled; one before the header is kept.
        if (Has(line, u"[_NewHost]")) {
            out << line << QStringLiteral("NUVASCII=1");
            newHostSeen = true;
        } else if (!(newHostSeen && Has(line, u"NUVASCII=1"))) {
            out << line;
        }
    }
    // A host list that is the file's last section has no line after it that would close it;
    // the entry then still belongs at its end rather than nowhere.
    if (inList && !entryWritten)
        out << QStringLiteral("NUVASCII=") + NumText(n);
    // The [NUVASCII] section is appended at the end in every case, with the default numbers and
    // 19200 baud.
    out << QString() << QStringLiteral("[NUVASCII]") << QStringLiteral("Baudrate=19200")
        << QStringLiteral("DialNo=") + kDefaultDialNo
        << QStringLiteral("DialNo2=") + kDefaultDialNo2 << QStringLiteral("AutoZmodem = yes")
        << QStringLiteral("ScriptFile=NUVKRMO.SCR")
        << QStringLiteral("UploadProtocol=none transit zmodem ymodemg")
        << QStringLiteral("DownloadProtocol=transit zmodem ymodemg");
    if (!newHostSeen)
        out << QString() << QStringLiteral("[_NewHost]") << QStringLiteral("NUVASCII=1");
    return out;
}

bool RegisterTerminalHost(AppContext &ctx)
{
    const QStringList lines = ReadLines(TerminalIniPath(ctx));
    if (!RewriteTerminalIni(ctx, AddTerminalHostLines(lines))) {
        ctx.prompter.tell(QStringLiteral("秀termの環境ﾌｧｲﾙに「NUVASCII」を登録できませんでした。"),
                          Icon::Exclamation, kTitleNotice);
        return false;
    }
    // Opened as Required, the dialog cannot be cancelled (canCancel is false), so the new entry's
    // numbers get registered.
    OpenForm<Form::hidecntrolsetting>(ctx, CommunicationSetup::Required);
    return true;
}

QList<AccessPoint> ReadAccessPoints(const QString &path)
{
    QList<AccessPoint> points;
    LineReader r;
    if (!r.open(path))
        return points;
    QString line;
    while (r.readLine(line)) {
        const QStringList f = SplitFields(line);
        // Rows with fewer than five fields are skipped; extra fields are ignored.
        if (f.size() < 5)
            continue;
        AccessPoint p;
        p.area = f.at(0);
        p.speed = f.at(1);
        p.number = f.at(3);
        p.variant = f.at(4).trimmed();
        // The same text that firstBoxText and secondBoxText build, so a box text can be matched
        // back to its point by equality.
        p.display = p.area + QLatin1Char(' ') + p.number + QStringLiteral(" (") + p.speed +
                    QLatin1Char(')');
        points.append(p);
    }
    return points;
}

QString DialDigits(const QString &number)
{
    QString s = number;
    // Only '-' and ' ' go: "03-5555-0201" becomes "0355550201"; any other separator stays.
    s.remove(QLatin1Char('-'));
    s.remove(QLatin1Char(' '));
    return s;
}

const QList<int> &CommunicationSettings::rates()
{
    // Built once, on the first call.
    static const QList<int> r{300, 1200, 2400, 9600, 14400, 19200, 38400, 57600};
    return r;
}

void CommunicationSettings::load()
{
    // Every field is reset first, so a repeated load starts from unknown area and speed, rate 0
    // and no script variant.
    firstNumber.clear();
    secondNumber.clear();
    firstArea = firstSpeed = secondArea = secondSpeed = kUnknown;
    rate = 0;
    scriptVariant.clear();
    m_firstListed = m_secondListed = false;

    LineReader r;
    if (r.open(TerminalIniPath(m_ctx))) {
        bool inside = false;
        QString line;
        while (r.readLine(line)) {
            // The header is recognised in upper or lower case; lines before it are skipped.
            if (Has(line, u"[NUVASCII]") || Has(line, u"[nuvascii]")) {
                inside = true;
                continue;
            }
            if (!inside)
                continue;
            // Any line holding both brackets ends the section. Later lines are ignored unless
            // another host header appears.
            if (line.contains(QLatin1Char('[')) && line.contains(QLatin1Char(']'))) {
                inside = false;
                continue;
            }
            // The value starts after the key's length (7, 8 and 9 characters), which is where it
            // is when the key begins the line. "DialNo=" is not a substring of "DialNo2=", so the
            // two keys never mix.
            if (Has(line, u"DialNo="))
                firstNumber = line.mid(7);
            else if (Has(line, u"DialNo2="))
                secondNumber = line.mid(8);
            else if (Has(line, u"Baudrate="))
                rate = static_cast<qint32>(LeadingWhole(QStringView(line).mid(9)));
        }
    }

    const QString programDir = m_ctx.settings.programDir;
    const QString list2 = JoinPath(programDir, QStringLiteral("tellist2.txt"));
    const QDate today = m_ctx.clock.now().date();
    // When tellist2.txt is present and the date test passes, it becomes tellist.txt, and the
    // numbers switch to the new defaults whatever the ini held.
    if (FileExists(list2) &&
        (today.year() > 1995 || today.month() > 8 || (today.month() == 8 && today.day() > 26))) {
        const QString list = JoinPath(programDir, kAccessPointList);
        const QString old = JoinPath(programDir, QStringLiteral("tellist.old"));
        // The earlier backup is removed so that the current list can take its name.
        RemoveFile(old);
        // The new list takes the old one's place only once that is kept as tellist.old, so
        // that neither list is lost.
        if (!FileExists(list) || MoveFileOver(list, old))
            MoveFileOver(list2, list);
        firstNumber = kNewDefaultDialNo;
        secondNumber = kNewDefaultDialNo2;
    }

    points = ReadAccessPoints(JoinPath(programDir, kAccessPointList));
    // The numbers in the settings are digits only; a number given in displayed form (the new
    // defaults) is matched the same way.
    const QString first = DialDigits(firstNumber);
    const QString second = DialDigits(secondNumber);
    // A point whose digits equal both numbers fills only the first. When several points match, the
    // last one in the list wins.
    for (const AccessPoint &p : points) {
        const QString digits = DialDigits(p.number);
        if (digits == first) {
            firstNumber = p.number;
            firstArea = p.area;
            firstSpeed = p.speed;
            m_firstListed = true;
        } else if (digits == second) {
            secondNumber = p.number;
            secondArea = p.area;
            secondSpeed = p.speed;
            m_secondListed = true;
        }
    }
    // Running the choice rules on the box text sets scriptVariant from the first point. For the
    // second number this may show the refusal message when its variant differs from the first's.
    if (m_firstListed)
        chooseFirst(firstBoxText());
    if (m_secondListed)
        chooseSecond(secondBoxText());
}

QString CommunicationSettings::firstBoxText() const
{
    return firstArea + QLatin1Char(' ') + firstNumber + QStringLiteral(" (") + firstSpeed +
           QLatin1Char(')');
}

QString CommunicationSettings::secondBoxText() const
{
    return secondArea + QLatin1Char(' ') + secondNumber + QStringLiteral(" (") + secondSpeed +
           QLatin1Char(')');
}

void CommunicationSettings::chooseFirst(const QString &boxText)
{
    // A box text matches a point either as its exact display text or by digits. The loop does not
    // stop at a match, so the last match sets the number, area, speed and script variant.
    const QString typed = DialDigits(boxText);
    bool matched = false;
    for (const AccessPoint &p : points) {
        if (p.display == boxText || DialDigits(p.number) == typed) {
            firstNumber = p.number;
            firstArea = p.area;
            firstSpeed = p.speed;
            scriptVariant = p.variant;
            matched = true;
        }
    }
    // Unlisted text is kept as the number, with unknown area and speed; scriptVariant keeps
    // whatever value it had.
    if (!matched) {
        firstNumber = boxText;
        firstArea = firstSpeed = kUnknown;
    }
}

bool CommunicationSettings::chooseSecond(const QString &boxText, QString *putBack)
{
    const QString typed = DialDigits(boxText);
    const AccessPoint *match = nullptr;
    for (const AccessPoint &p : points) {
        // As in chooseFirst, the last matching point is the one used.
        if (p.display == boxText || DialDigits(p.number) == typed)
            match = &p;
    }
    // An unlisted second number is accepted without any variant check.
    if (!match) {
        secondNumber = boxText;
        secondArea = secondSpeed = kUnknown;
        return true;
    }
    // The comparison uses the variant chooseFirst left. On refusal the second number's fields stay
    // as they were.
    if (match->variant != scriptVariant) {
        m_ctx.prompter.tell(QStringLiteral("東京直通はそれ以外の地方と複数の指定ができません。"),
                            Icon::Exclamation, kTitleRemark);
        if (putBack)
            *putBack = match->display;
        return false;
    }
    secondNumber = match->number;
    secondArea = match->area;
    secondSpeed = match->speed;
    return true;
}

QStringList UpdateTerminalHostLines(const QStringList &lines, const QString &dialNo,
                                    const QString &dialNo2, qint32 rate)
{
    // Outside lasts until the host header, Inside until the next bracketed line, and After for the
    // rest. Only lines that are Inside have their DialNo, DialNo2 and Baudrate values replaced;
    // all other lines pass through.
    enum class State { Outside, Inside, After } state = State::Outside;
    bool newHostSeen = false;
    QStringList out;
    for (const QString &line : lines) {
        if (Has(line, u"[nuvascii]") || Has(line, u"[NUVASCII]")) {
            out << line;
            state = State::Inside;
        } else if (state == State::Inside && line.contains(QLatin1Char('[')) &&
                   line.contains(QLatin1Char(']'))) {
            state = State::After;
            if (Has(line, u"_NewHost]")) {
                out << line << QStringLiteral("NUVASCII=1");
                newHostSeen = true;
            } else {
                out << line;
            }
        } else if (state == State::Inside && Has(line, u"DialNo=")) {
            // Numbers are written as digits only: "03-5555-0201" becomes DialNo=0355550201.
            out << QStringLiteral("DialNo=") + DialDigits(dialNo);
        } else if (state == State::Inside && Has(line, u"DialNo2=")) {
            out << QStringLiteral("DialNo2=") + DialDigits(dialNo2);
        } else if (state == State::Inside && Has(line, u"Baudrate=")) {
            out << QStringLiteral("Baudrate=") + NumText(rate);
        } else if (Has(line, u"_NewHost]")) {
            out << line << QStringLiteral("NUVASCII=1");
            newHostSeen = true;
        } else if (newHostSeen && Has(line, u"NUVASCII=1")) {
            // already written right after the header
        } else {
            out << line;
        }
    }
    if (!newHostSeen)
        out << QString() << QStringLiteral("[_NewHost]") << QStringLiteral("NUVASCII=1");
    return out;
}

bool CommunicationSettings::registerSettings()
{
    // scriptVariant only gets a value when chooseFirst matches a listed point. A first number that
    // was typed but not listed, or never chosen, is therefore refused here.
    if (scriptVariant != QLatin1String("0") && scriptVariant != QLatin1String("1") &&
        scriptVariant != QLatin1String("2")) {
        m_ctx.prompter.tell(QStringLiteral("電話番号の指定が正しくありません。"), Icon::Exclamation,
                            kTitleDoubt);
        return false;
    }
    const QStringList lines = ReadLines(TerminalIniPath(m_ctx));
    if (!RewriteTerminalIni(m_ctx,
                            UpdateTerminalHostLines(lines, firstNumber, secondNumber, rate))) {
        m_ctx.prompter.tell(QStringLiteral("秀termの環境ﾌｧｲﾙを書き換えられませんでした。"),
                            Icon::Exclamation, kTitleNotice);
        return false;
    }

    // The active script follows the first access point's variant. Without a script directory
    // or without the variant's script the entry is still registered; the user is told that the
    // script has to be put in place by hand.
    const QString scriptDir =
        StripTrailingBackslash(TerminalSetting(m_ctx, QStringLiteral("ScriptPath=")));
    // For variant "1", nuvkrmo1.scr from the program directory is copied in as nuvkrmo.scr.
    const QString source =
        JoinPath(m_ctx.settings.programDir,
                 QStringLiteral("nuvkrmo") + scriptVariant + QStringLiteral(".scr"));
    const bool copied = DirExists(scriptDir) && FileExists(source) &&
                        CopyFileBytes(source, JoinPath(scriptDir, kTerminalScriptName));
    if (!copied) {
        m_ctx.prompter.tell(
            QStringLiteral("秀termのスクリプトディレクトリーに「nuvkrmo.scr」を"
                           "コピーできませんでした。スクリプトを確認してください。"),
            Icon::Exclamation, kTitleNotice);
    }
    // Set even when the script copy failed, because the ini has already been rewritten.
    registered = Done{};
    return true;
}

} // namespace nuv
