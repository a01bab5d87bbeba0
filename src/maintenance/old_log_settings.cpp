/*
 * Holds the patrol and old-log settings of one dialog as plain fields between load and
 * registerSettings. load decodes the stored integers into options; the setters keep the options
 * consistent while the user edits. registerSettings checks the combination and, if it passes,
 * encodes the options back into the same integers and saves them. The encoding written there is
 * the one load reads.
 */
#include "maintenance/old_log_settings.h"

#include <QFileInfo>

#include <algorithm>

#include "app/app_context.h"
#include "app/chooser_forms.h"
#include "app/forms.h"
#include "app/settings.h"
#include "app/titles.h"

namespace nuv
{

namespace
{

const QString kTitleCheck = QStringLiteral("NUVからのチェック");

} // namespace

OldLogSettings::OldLogSettings(AppContext &ctx) : m_ctx(ctx)
{
}

QStringList OldLogSettings::yearItems()
{
    return {QStringLiteral("  －－"), QStringLiteral(" 1年"), QStringLiteral(" 2年"),
            QStringLiteral(" 3年")};
}

QStringList OldLogSettings::monthItems()
{
    QStringList items{QStringLiteral("  －－")};
    for (int m = 1; m <= 11; ++m)
        items << QStringLiteral("%1ヶ月").arg(m, 2);
    return items;
}

void OldLogSettings::load()
{
    const AppSettings &s = m_ctx.settings;
    once = s.junkaionce == 1;
    firstMonth = s.junkaiedit == 1;
    logMove = s.logmoveflg > 0;
    action = Action::None;
    now = false;
    if (logMove) {
        // "Now" is not stored separately: it is read as an age of 0 years and 0 months.
        now = s.logmoveyear == 0 && s.logmovemonth == 0;
        if (s.logmoveflg == 1)
            action = Action::Move;
        else if (s.logmoveflg == 2)
            action = Action::Delete;
        else if (s.logmoveflg == 3)
            action = Action::Copy;
    }
    // Clamped to the lists' ranges, 0..3 for years and 0..11 for months, so an out-of-range stored
    // value still selects an item.
    yearIndex = std::clamp(s.logmoveyear, 0, 3);
    monthIndex = std::clamp(s.logmovemonth, 0, 11);
    directory = s.logmovedir;
    compress = s.logmovecmp > 0;
    archiveName = s.logmovecmp == 1   ? ArchiveName::RunMonth
                  : s.logmovecmp == 2 ? ArchiveName::LogMonth
                                      : ArchiveName::None;
    archiverAvailable = m_ctx.LhaAvailable != 0;
    // Compression is shown off when the archiver is missing, while the stored name choice stays in
    // archiveName.
    if (!archiverAvailable)
        compress = false;
}

void OldLogSettings::setLogMove(bool on)
{
    logMove = on;
}

void OldLogSettings::chooseAction(Action a)
{
    action = a;
}

void OldLogSettings::setCompress(bool on)
{
    // Compression can only be turned on while the archiver is available.
    compress = on && archiverAvailable;
}

void OldLogSettings::setNow(bool on)
{
    now = on;
    // When "now" is cleared with both lists at their blank item, the month becomes 1. Registering
    // then yields a one-month age instead of failing the missing-period check.
    if (!on && yearIndex == 0 && monthIndex == 0)
        monthIndex = 1;
}

void OldLogSettings::browse()
{
    // The chooser starts in the current directory only when it exists as a directory.
    if (!directory.isEmpty() && QFileInfo(directory).isDir())
        m_ctx.chooser.StartDirectory = directory;
    const std::optional<QString> chosen = OpenForm<Form::dirsellect>(m_ctx);
    // A cancelled or empty choice keeps the old directory.
    if (chosen && !chosen->isEmpty())
        directory = *chosen;
}

bool OldLogSettings::registerSettings()
{
    if (logMove) {
        const auto refuse = [this](const QString &text, const QString &title) {
            m_ctx.prompter.tell(text, Icon::Exclamation, title);
            return false;
        };
        // Checks run only while log handling is on, in this order, and the first failure shows its
        // message and keeps the settings unsaved. A missing or invalid directory is refused only
        // for move and copy.
        if (action == Action::None)
            return refuse(QStringLiteral("ログの扱いを移動・削除・複写の中から選んでください。"),
                          kTitleExplanation);
        if (compress && archiveName == ArchiveName::None)
            return refuse(QStringLiteral("圧縮時のファイル名を指定してください。"), kTitleRequest);
        if (now && (yearIndex != 0 || monthIndex != 0))
            return refuse(
                QStringLiteral("過去ログの指定を即時にしてあるときは、時期を入力できません。"),
                kTitleCheck);
        if (!now && yearIndex == 0 && monthIndex == 0)
            return refuse(QStringLiteral("指定時期が未入力です。ログ取得時に移動・削除・複写する"
                                         "ときは、即時を指定してください。"),
                          kTitleCheck);
        if ((action == Action::Move || action == Action::Copy) &&
            (directory.trimmed().isEmpty() || !QFileInfo(directory).isDir()))
            return refuse(QStringLiteral("移動・複写先のﾃﾞｨﾚｸﾄﾘ名が不適切です。"), kTitleComplaint);
    }
    AppSettings &s = m_ctx.settings;
    s.junkaionce = once ? 1 : 0;
    s.junkaiedit = firstMonth ? 1 : 0;
    // Encoded the way load decodes it: off is 0, then 1 move, 2 delete, 3 copy. Action::None
    // cannot reach the last branch while handling is on, because the first check refuses it.
    s.logmoveflg = !logMove ? 0 : action == Action::Move ? 1 : action == Action::Delete ? 2 : 3;
    // "Now" is stored as 0 years and 0 months, which is also how load recognises it.
    s.logmoveyear = now ? 0 : yearIndex;
    s.logmovemonth = now ? 0 : monthIndex;
    s.logmovedir = directory;
    s.logmovecmp = !compress ? 0 : archiveName == ArchiveName::RunMonth ? 1 : 2;
    SaveSettings(m_ctx);
    return true;
}

} // namespace nuv
