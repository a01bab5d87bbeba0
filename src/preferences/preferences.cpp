/*
 * Backs three preference dialogs that edit the shared AppSettings held by the AppContext. The log
 * and post dialogs copy settings into public fields in load(), let the view change those fields,
 * and write them back in confirm(), which checks first and then calls SaveSettings. Their cancel()
 * puts back the whole settings copy taken when the object was made, because setWindowsPriority and
 * setWidth write into the settings at once. The system dialog reads its values in its constructor
 * and saves them in confirm(). The helpers at the top pair each dialog field with its settings
 * member, in list order, and convert between the stored and shown forms.
 */
#include "preferences/preferences.h"

#include <QFileInfo>

#include <cmath>

#include "app/app_context.h"
#include "app/chooser_forms.h"
#include "app/message.h"
#include "app/number_text.h"
#include "app/settings.h"
#include "app/unencodable_text.h"
#include "platform/paths.h"
#include "preferences/preferences_messages.h"

namespace nuv
{

namespace
{

// The settings of the header lists, in the order of the lists.
std::array<QString *, 4> LeftSettings(AppSettings &s)
{
    return {&s.line1leftcheck, &s.line2leftcheck, &s.line3leftcheck, &s.line4leftcheck};
}

// Index i here, in stringItems and in stringListName all name the same list, so the three must
// keep one order.
std::array<QString *, LogPreferences::kStringLists> StringSettings(AppSettings &s)
{
    return {&s.line1check1, &s.line1check2, &s.line2check1, &s.line2check2, &s.line3check1,
            &s.line3check2, &s.line4check1, &s.line4check2, &s.line4check3, &s.line4check4};
}

std::array<int *, 4> LineChecks(AppSettings &s)
{
    return {&s.line1check, &s.line2check, &s.line3check, &s.line4check};
}

QString Shown(const QString &stored)
{
    // The settings keep none as an empty text; the lists show it as kNoneItem, and Stored turns it
    // back into an empty text.
    return stored.isEmpty() ? kNoneItem : stored;
}

QString Stored(const QString &shown)
{
    return shown == kNoneItem ? QString() : shown;
}

const QString kSalutationHead = QStringLiteral("##さん、");

QStringList WithHead(std::initializer_list<const char *> tails)
{
    // The first item is always kNoneItem; an empty tail gives the head alone, which is also what
    // salutationItem makes of an empty stored text.
    QStringList items{kNoneItem};
    for (const char *t : tails)
        items << kSalutationHead + QString::fromUtf8(t);
    return items;
}

// A footer as the settings hold it (each line followed by CR LF) and as its box shows it (lines
// separated by "\n").
QString FooterShown(QString stored)
{
    stored.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    // For example, "a\r\nb\r\n" is shown as "a\nb".
    if (stored.endsWith(QLatin1Char('\n')))
        stored.chop(1);
    return stored;
}

QString FooterStored(const QString &shown)
{
    // An empty footer stays empty rather than becoming a lone CR LF.
    if (shown.isEmpty())
        return {};
    QString text = shown;
    // CR LF is made LF first so that the final replace cannot produce CR CR LF; "a\nb" is stored
    // as "a\r\nb\r\n".
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    if (!text.endsWith(QLatin1Char('\n')))
        text += QLatin1Char('\n');
    return text.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
}

} // namespace

// ---- log preferences ----

LogPreferences::LogPreferences(AppContext &ctx) : m_ctx(ctx), m_opened(ctx.settings)
{
}

QStringList LogPreferences::leftItems(int line)
{
    static const char *const first[4] = {" Note", "[ ", "Title:", "Bytes:"};
    // A line outside 0..3 offers only none.
    if (line < 0 || line > 3)
        return {kNoneItem};
    return {QLatin1String(first[line]), kNoneItem};
}

QStringList LogPreferences::stringItems(int index)
{
    switch (index) {
    case 0:
        return {QStringLiteral("("), kNoneItem};
    case 1:
        return {QStringLiteral(")"), kNoneItem};
    case 2:
        return {QStringLiteral("]"), kNoneItem};
    case 3:
        return {kNoneItem, QStringLiteral("RESPONSE:")};
    case 6:
        return {QStringLiteral("Author:"), kNoneItem};
    case 7:
        return {QStringLiteral("Date :"), kNoneItem};
    case 8:
        return {QStringLiteral("("), kNoneItem};
    case 9:
        return {QStringLiteral(")"), kNoneItem};
    // Lists 4 and 5, and any index out of range, offer only none.
    default:
        return {kNoneItem};
    }
}

QString LogPreferences::stringListName(int index)
{
    static const char *const names[kStringLists] = {
        "line1str1", "line1str2", "line2str1", "line2str2", "line3str1",
        "line3str2", "line4str1", "line4str2", "line4str3", "line4str4"};
    return index >= 0 && index < kStringLists ? QLatin1String(names[index]) : QString();
}

void LogPreferences::load()
{
    AppSettings &s = m_ctx.settings;
    for (int i = 0; i < 4; ++i) {
        lineCheck[i] = *LineChecks(s)[i] != 0;
        left[i] = Shown(*LeftSettings(s)[i]);
    }
    for (int i = 0; i < kStringLists; ++i)
        strings[i] = Shown(*StringSettings(s)[i]);
    memory = s.logmemorycheck != 0;
    editorOnOverflow = s.logcommentonly != 0;
    editor = s.editor;
    maxLength = SignedNumberText(s.logmaxline);
    m_lowLimit = s.lowspeedrescount;
    m_highLimit = s.highspeedrescount;
    // Only the limit of the current mode is shown and clamped; the other one stays in m_lowLimit
    // or m_highLimit as it was read, ready for setMemory.
    resCount = std::clamp(memory ? m_highLimit : m_lowLimit, 1, resCountMaximum());
    windowsPriority = std::clamp(s.windowsbackcount, 0, 100);
}

QString LogPreferences::resCountLabel() const
{
    return NumText(resCount);
}

QString LogPreferences::windowsPriorityLabel() const
{
    return NumText(windowsPriority) + QStringLiteral(" / 100");
}

void LogPreferences::setMemory(bool on)
{
    // Example: with memory off, limits 50 and 200, and resCount edited to 70, turning memory on
    // stores 70 as the low limit and shows 200; turning it off again shows 70.
    if (on == memory)
        return;
    (memory ? m_highLimit : m_lowLimit) = resCount;
    memory = on;
    resCount = std::clamp(memory ? m_highLimit : m_lowLimit, 1, resCountMaximum());
}

bool LogPreferences::chooseFile()
{
    const std::optional<QStringList> chosen = OpenForm<Form::filesellect>(
        m_ctx, FilePatterns{{QStringLiteral("*.*")}, QStringLiteral("*.*")});
    // A cancelled or empty choice leaves editor as it was.
    if (!chosen || chosen->isEmpty())
        return false;
    editor = chosen->first();
    return true;
}

void LogPreferences::setEditorOnOverflow(bool on)
{
    editorOnOverflow = on;
    if (on) {
        // Turning the option on leaves editorOnOverflow set even if the chooser is cancelled.
        if (editor.isEmpty() || !QFileInfo(editor).isFile())
            chooseFile();
    } else {
        // Turning the option off stores a path named none inside WindowsDir in place of an editor.
        editor = JoinPath(m_ctx.WindowsDir, QStringLiteral("none"));
    }
}

void LogPreferences::chooseEditor()
{
    chooseFile();
}

void LogPreferences::setWindowsPriority(int value)
{
    windowsPriority = std::clamp(value, 0, 100);
    // Written into the settings at once rather than at confirm; cancel undoes it through the copy
    // taken at construction.
    m_ctx.settings.windowsbackcount = windowsPriority;
}

void LogPreferences::firstSettings()
{
    AppSettings &s = m_ctx.settings;
    const AppSettings before = s;
    // SetFreshSettingValues resets every setting, so the whole set is kept first and only the
    // chosen members are taken from the fresh values.
    SetFreshSettingValues(m_ctx);
    // Only the header checks, the display limits, the font size and the response limits go
    // back; everything else keeps its value.
    AppSettings fresh = s;
    s = before;
    for (int i = 0; i < 4; ++i) {
        *LeftSettings(s)[i] = *LeftSettings(fresh)[i];
        *LineChecks(s)[i] = *LineChecks(fresh)[i];
    }
    for (int i = 0; i < kStringLists; ++i)
        *StringSettings(s)[i] = *StringSettings(fresh)[i];
    s.logmemorycheck = fresh.logmemorycheck;
    s.logcommentonly = fresh.logcommentonly;
    s.logmaxline = fresh.logmaxline;
    s.windowsbackcount = fresh.windowsbackcount;
    s.fontsize = fresh.fontsize;
    s.lowspeedrescount = fresh.lowspeedrescount;
    s.highspeedrescount = fresh.highspeedrescount;
    const QString keptEditor = editor;
    // load refreshes every field from the reset settings, both response limits included; the
    // editor path is then put back as the dialog had it, since load would replace it with the
    // saved one.
    load();
    editor = keptEditor;
}

bool LogPreferences::confirm()
{
    // The cast below drops any fraction, so a length of 1500.7 is stored as 1500.
    const double length = LeadingNumber(maxLength);
    // A length out of range (100 and 300000 are both allowed) stops confirm before anything is
    // written.
    if (length < 100 || length > 300000) {
        Tell(m_ctx, kMaxLengthRange);
        return false;
    }
    if (!lineCheck[0] && !lineCheck[1] && !lineCheck[2] && !lineCheck[3]) {
        // Whichever way the question is answered, a message follows and nothing is saved; a line
        // must be ticked before confirm can succeed.
        Tell(m_ctx, Ask(m_ctx, kNoHeaderLine) == Answer::Yes ? kNoHeaderLineYes : kNoHeaderLineNo);
        return false;
    }
    AppSettings &s = m_ctx.settings;
    for (int i = 0; i < 4; ++i) {
        *LeftSettings(s)[i] = Stored(left[i]);
        *LineChecks(s)[i] = lineCheck[i] ? 1 : 0;
    }
    for (int i = 0; i < kStringLists; ++i)
        *StringSettings(s)[i] = Stored(strings[i]);
    s.logmemorycheck = memory ? 1 : 0;
    s.logcommentonly = editorOnOverflow ? 1 : 0;
    s.logmaxline = static_cast<qint32>(length);
    (memory ? m_highLimit : m_lowLimit) = resCount;
    // The limit of the current mode takes the shown count before both limits are written.
    s.lowspeedrescount = m_lowLimit;
    s.highspeedrescount = m_highLimit;
    s.editor = editor;
    SaveSettings(m_ctx);
    return true;
}

void LogPreferences::cancel()
{
    // Restores every setting as it was when the object was made, which also undoes
    // setWindowsPriority.
    m_ctx.settings = m_opened;
}

// ---- post preferences ----

PostPreferences::PostPreferences(AppContext &ctx) : m_ctx(ctx), m_opened(ctx.settings)
{
}

QStringList PostPreferences::responseSalutations()
{
    QStringList items = WithHead({"",
                                  "ありがとうございます。",
                                  "始めまして。",
                                  "ハロー。",
                                  "よろしく。",
                                  "こんにちは。",
                                  "こんばんは。",
                                  "レスポンスを付けさせて下さい。",
                                  "メールにしようかと思ったのですが、レスポンスにします。",
                                  "どうも。",
                                  "今後ともよろしくお願いします。",
                                  "もうかりまっか。",
                                  "ぼちぼちでんなー。",
                                  "よろしゅうおねがいしまっせ。",
                                  "こんごともよろしゅうねがいまっせ。",
                                  "よろしくだがね。",
                                  "なにいってまんのや。",
                                  "よろしくべっちゃ。",
                                  "よろしくだんべ。",
                                  "よろしくやんけ。",
                                  "よろしくずら。"});
    // Two items come after the common list: a long one whose closing sentence is repeated 25
    // times, and one more short one.
    items << kSalutationHead +
                 QStringLiteral("ＮＵＶ　Ｋｉｒｍｏは余りに使いやすくて、製作者のタロポに大感謝"
                                "しています。もっと褒めたいのですが、言葉って自分の感謝の気持"
                                "の百万分の一も伝えられないので、この辺にしておきます。") +
                 QStringLiteral("タロポ様ありがとう。").repeated(25);
    items << kSalutationHead + QStringLiteral("他に何かないかな。");
    return items;
}

QStringList PostPreferences::mailSalutations()
{
    return WithHead({"",
                     "ありがとうございます。",
                     "始めまして。",
                     "ハロー。",
                     "よろしく。",
                     "こんにちは。",
                     "こんばんは。",
                     "メールで失礼します。",
                     "レスポンスを書いてもよかったのですが、メールで失礼します。",
                     "どうも。",
                     "今後ともよろしくお願いします。",
                     "もうかりまっか。",
                     "ぼちぼちでんなー。",
                     "よろしゅうおねがいしまっせ。",
                     "こんごともよろしゅうねがいまっせ。",
                     "よろしくだがね。",
                     "なにいってまんのや。",
                     "よろしくべっちゃ。",
                     "よろしくだんべ。",
                     "よろしくやんけ。",
                     "よろしくずら。",
                     "だんだんつかれてきた。",
                     "他に何かないかな。"});
}

QString PostPreferences::salutationItem(const QString &stored)
{
    // Unlike Shown, these settings hold kNoneItem itself for none; any other stored text gets the
    // head put in front.
    return stored == kNoneItem ? kNoneItem : kSalutationHead + stored;
}

QString PostPreferences::storedSalutation(const QString &item)
{
    // Cuts exactly the head's length, so an item made by salutationItem comes back as the stored
    // text it was made from.
    return item == kNoneItem ? kNoneItem : item.mid(kSalutationHead.size());
}

void PostPreferences::load()
{
    const AppSettings &s = m_ctx.settings;
    deleteFiles = s.deleteflg != 0;
    header = s.header != 0;
    responseSalutation = salutationItem(s.headerres);
    mailSalutation = salutationItem(s.headermail);
    busters = {s.nuvbuster != 0, s.nuvbusterchan != 0, s.nuvbustersun != 0, s.nuvbusterkun != 0};
    footer = s.footer != 0;
    // One text per FooterKind, in the order Base, Response, Mail; footerText is the editable copy
    // of the one shown, starting with the base footer.
    m_footers = {FooterShown(s.footerbase), FooterShown(s.footerres), FooterShown(s.footermail)};
    footerShown = Base;
    footerText = m_footers[Base];
    reflow = s.editseikei != 0;
    // Widths outside 20..80 are brought into range; 100 shows as 80.
    width = std::clamp(s.limitline, 20, 80);
    advertise = s.nuvadvok != 0;
}

bool PostPreferences::bustersEnabled() const
{
    // Busters apply only when the header is on and at least one of the two salutations is not
    // none.
    return header && (responseSalutation != kNoneItem || mailSalutation != kNoneItem);
}

QString &PostPreferences::footerOf(FooterKind kind)
{
    return m_footers[static_cast<size_t>(kind)];
}

void PostPreferences::showFooter(FooterKind kind)
{
    // The edited text goes back into its slot before the switch; without this step, edits to the
    // footer being left would be lost.
    footerOf(footerShown) = footerText;
    footerShown = kind;
    footerText = footerOf(kind);
}

void PostPreferences::setWidth(int value)
{
    width = std::clamp(value, 20, 80);
    m_ctx.settings.limitline = width;
}

void PostPreferences::setAdvertise(bool on)
{
    // The thanks message appears only when advertising goes from off to on.
    if (on && !advertise)
        Tell(m_ctx, kThanks);
    advertise = on;
}

bool PostPreferences::confirm()
{
    // The footer on screen goes back to its slot first, so the check and the stored texts include
    // its latest edit.
    footerOf(footerShown) = footerText;
    // When ConfirmEncodable returns false, nothing is written.
    if (!ConfirmEncodable(m_ctx, {{QStringLiteral("ベースノートのフッター"), m_footers[Base]},
                                  {QStringLiteral("レスポンスのフッター"), m_footers[Response]},
                                  {QStringLiteral("メールのフッター"), m_footers[Mail]}}))
        return false;
    AppSettings &s = m_ctx.settings;
    s.footerbase = FooterStored(m_footers[Base]);
    s.footerres = FooterStored(m_footers[Response]);
    s.footermail = FooterStored(m_footers[Mail]);
    s.deleteflg = deleteFiles ? 1 : 0;
    s.header = header ? 1 : 0;
    s.headerres = storedSalutation(responseSalutation);
    s.headermail = storedSalutation(mailSalutation);
    s.nuvbuster = busters[0] ? 1 : 0;
    s.nuvbusterchan = busters[1] ? 1 : 0;
    s.nuvbustersun = busters[2] ? 1 : 0;
    s.nuvbusterkun = busters[3] ? 1 : 0;
    s.footer = footer ? 1 : 0;
    s.nuvadvok = advertise ? 1 : 0;
    s.editseikei = reflow ? 1 : 0;
    SaveSettings(m_ctx);
    return true;
}

void PostPreferences::cancel()
{
    m_ctx.settings = m_opened;
}

// ---- system preferences ----

const QString SystemPreferences::kSample =
    QStringLiteral("123456abcdefABCDEFあいうえおアイウエオ甲乙丙");
// The wide sample adds full-width letters to the plain one; chooseFamily switches to it once
// another family is picked.
const QString SystemPreferences::kWideSample =
    QStringLiteral("123456abcdefABCDEFａｂｃｄｅｆＡＢＣＤＥＦあいうえおアイウエオ甲乙丙");

QStringList SystemPreferences::sizeItems()
{
    QStringList items;
    for (int size = 8; size <= 64; size += 2)
        items << SignedNumberText(size);
    return items;
}

SystemPreferences::SystemPreferences(AppContext &ctx, QStringList fonts, const QString &inUse)
    : families(std::move(fonts)), sample(kSample), m_ctx(ctx)
{
    const AppSettings &s = ctx.settings;
    qsizetype family = families.indexOf(s.fonttype);
    // A family missing from the list falls back to the one in use, and then to index 0, since
    // indexOf gives -1.
    if (family < 0)
        family = families.indexOf(inUse);
    familyIndex = std::max(0, static_cast<int>(family));
    // A size between the listed ones shows as the nearest.
    const double size = LeadingNumber(s.fontsize);
    const QStringList sizes = sizeItems();
    for (int i = 1; i < sizes.size(); ++i) {
        // Example: a stored size of 9.5 is nearest to 10, which is selected; m_sizeListed is then
        // false, because 10 differs from 9.5.
        if (std::abs(LeadingNumber(sizes[i]) - size) <
            std::abs(LeadingNumber(sizes[sizeIndex]) - size))
            sizeIndex = i;
    }
    m_openedFamily = familyIndex;
    m_openedSize = sizeIndex;
    // These two flags let confirm leave an unlisted font or size untouched unless another one is
    // picked.
    m_familyListed = families.contains(s.fonttype);
    m_sizeListed = LeadingNumber(sizes.value(sizeIndex)) == size;
    centered = s.centerscreen == u"on";
}

void SystemPreferences::chooseFamily(int index)
{
    if (index == familyIndex)
        return;
    familyIndex = index;
    sample = kWideSample;
}

void SystemPreferences::chooseSize(int index)
{
    sizeIndex = index;
}

void SystemPreferences::confirm()
{
    AppSettings &s = m_ctx.settings;
    // A family or size missing from the lists is kept as stored when its selection was not
    // changed, so a size of 9.5 stays 9.5.
    if (m_familyListed || familyIndex != m_openedFamily)
        s.fonttype = families.value(familyIndex);
    if (m_sizeListed || sizeIndex != m_openedSize)
        s.fontsize = sizeItems().value(sizeIndex);
    s.centerscreen = centered ? QStringLiteral("on") : QStringLiteral("off");
    SaveSettings(m_ctx);
}

} // namespace nuv
