#pragma once

#include "app/message.h"
#include "app/titles.h"

// The patrol's messages that more than one place shows.
namespace nuv
{

// No registered forum is due for a patrol today.
inline const Message kNothingDue{QStringLiteral("巡回するフォーラムがありません。"),
                                 Icon::Information, kTitleReport};
// The patrol choice holds no forum to start with.
inline const Message kNothingChosen{QStringLiteral("巡回すべきフォーラムがないようです。"),
                                    Icon::Information, kTitleQuestion};

// newrept.dat lists no source.
inline const Message kNoLatestResults{QStringLiteral("最新のｱｸｾｽ結果が存在しませんでした。"),
                                      Icon::Exclamation, kTitleIssue};
// A forum of the latest results whose kept file is gone.
inline const Message kLatestForumLogMissing{
    QStringLiteral("該当フォーラムデータが見つけられません。"), Icon::Information,
    QStringLiteral("NUVからの疑惑")};
// A filing step could not be written: the cause, the file and what became of the step follow.
inline const QString kFilingFailed = QStringLiteral("取得したログを保存できませんでした。");
inline const QString kDiskFull = QStringLiteral("ディスクの空き容量が足りません。");
inline const QString kStoreFileDamaged = QStringLiteral("保存先のファイルが壊れています。");
inline const QString kFilingKeptForNextRun =
    QStringLiteral("この整理は元に戻しました。取得ログはそのまま残し、次回の起動時に整理します。");
inline const QString kFilingNotRolledBack =
    QStringLiteral("この整理を元に戻せませんでした。次回の起動時にもう一度元に戻します。");
// The filing was stopped by the user; what is still to be filed follows, one a line.
inline const QString kFilingStopped =
    QStringLiteral("取得したログの整理を中止しました。整理中のものは元に戻し、取得ログはそのまま"
                   "残します。次の巡回の前か次回の起動時に、続きを整理します。\r\n"
                   "まだ整理していないもの:");
// The progress window's first line when it files what an earlier run left undone.
inline const QString kFilingResumed = QStringLiteral("前回の続きのログを整理しています");
inline const QString kFilingRestOfWork = QStringLiteral("送信済みの印、プロフィール情報など");
// An instruction file for the terminal could not be written (the reason follows on a new line).
inline const QString kPlanNotWritten = QStringLiteral("巡回の指示ファイルを作成できませんでした。");

// A wait was given up while the terminal the program started still runs (a hung line keeps it
// connected, and the next start would be refused).
inline const Question kEndTerminalQuestion{
    QStringLiteral("秀termはまだ終了していません。秀termを終了しますか？\r\n"
                   "（終了しないと、次の巡回で秀termを起動できません）"),
    Icon::Question, Buttons::YesNo, kTitleQuestion};
inline const Message kTerminalNotEnded{
    QStringLiteral("秀termを終了できませんでした。秀termを手で終了してください。"),
    Icon::Exclamation, kTitlePointOut};

// ---- forum registration (forumtoroku) ----

inline const Message kForumListedTwice{QStringLiteral("同一のフォーラムは複数登録出来ません。"),
                                       Icon::Exclamation, kTitleIssue};
inline const Message kNoRegistrationEntryChosen{
    QStringLiteral("削除したいフォーラムを選択してください。"), Icon::Information,
    QStringLiteral("NUVの抗議")};
// The shipped forum list is missing: codes can still be typed.
inline const Message kNoShippedForumList{
    QStringLiteral("フォーラム一覧のファイル(frmlist.txt)が見つかりません。"
                   "フォーラムのコードを入力して登録リストに追加してください。"),
    Icon::Information, kTitleExplanation};
// A typed code holds a character that no forum code has and that would break the request line.
inline const Message kUnusableForumCode{
    QStringLiteral("フォーラムのコードに使えない文字(空白、コンマ、引用符、制御文字)が"
                   "含まれています。"),
    Icon::Exclamation, kTitleIssue};
inline const Message kRegistrationListEmpty{
    QStringLiteral("登録リストにフォーラムがありません。"
                   "「登録リストに追加」で登録するフォーラムを指定してください。"),
    Icon::Information, kTitleExplanation};
// The terminal of a registration session could not be started: a plain box with the
// application's own title.
inline const Message kRegistrationTerminalBusy{
    QStringLiteral("たぶん秀termがすでに起動しているせいで、秀termが起動できません。"
                   "秀termを終了してください。"),
    Icon::None, QString()};
inline const Message kRegistrationDone{
    QStringLiteral("フォーラムの登録が完了しました。続いてスケジュールの登録を行ってください。"),
    Icon::Exclamation, kTitleExplanation};
inline const QString kTitleNuvExplains = QStringLiteral("NUVの説明");

// basenoset confirmed without a number.
inline const Message kNoBaseNoteNumber{QStringLiteral("ﾍﾞｰｽﾉｰﾄ番号が正しくありません。"),
                                       Icon::Exclamation, kTitleComplaint};

} // namespace nuv
