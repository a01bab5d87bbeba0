#pragma once

#include "app/message.h"
#include "app/titles.h"

// The messages of splitting a log for reading and of registering a log file.
namespace nuv
{

// No header of the current forum in the log being split.
inline const Message kNoResponseInLog{
    QStringLiteral("ログファイルにASCII netと思えるレスポンスがありませんでした。\r"
                   "原因が通信回線の不良による文字化けであった場合、メニューから設定-環境設定-"
                   "動作環境-参照設定を選択し、ログの分割パラメーターを緩やかに設定すれば、"
                   "分割できる可能性もあります。\r"
                   "とりあえず、ここでは処理を中断します。"),
    Icon::Exclamation, kTitleReport};

// The split stopped at the most responses one split takes.
inline const Message kTooManyResponses{
    QStringLiteral("上限レスポンス数を越えたため、途中でログ分割処理を中止します。"),
    Icon::Information, kTitleCry};

// The log to split could not be read (its path follows).
inline const Message kLogUnreadable{QStringLiteral("ログファイルを読み込めませんでした。\r"),
                                    Icon::Exclamation, kTitleReport};

// A temporary file of the split could not be written (its path follows).
inline const Message kReadingFileUnwritable{
    QStringLiteral("ログ分割用の一時ファイルを書き込めませんでした。"
                   "ディスクの空きを確認してください。\r"),
    Icon::Critical, kTitleScream};

// forum.dat or userid.dat is there but cannot be read: registering would add every forum or ID
// a second time (the file follows).
inline const Message kRegistrationTablesUnreadable{
    QStringLiteral("フォーラム情報またはユーザーID情報を読み込めませんでした。"
                   "このログファイルの登録は行いません。\r"),
    Icon::Exclamation, kTitleReport};

// oldversion: no forum table.
inline const Message kNoForumTable{QStringLiteral("フォーラム情報が見当たりません。"),
                                   Icon::Information, kTitlePointOut};
// oldversion: no forum holds an old log.
inline const Message kNoOldLogs{QStringLiteral("変換すべき旧バージョンのログはありません。"),
                                Icon::Information, QStringLiteral("NUVからの安堵")};
// oldversion: 変換 without a marked forum.
inline const Message kNoForumMarked{QStringLiteral("変換したいフォーラムを指定して下さい。"),
                                    Icon::Information, kTitlePointOut};
// oldversion: every old log was migrated.
inline const Message kMigrationDone{QStringLiteral("フォーラム登録情報の作成が完了しました。"),
                                    Icon::Information, kTitleReport};
// oldversion: some old logs could not be filed and stay where they are (their paths follow, one
// a line).
inline const Message kMigrationKeptFiles{
    QStringLiteral("次のログファイルはログ登録ができなかったため、削除せずに残しました。\r"),
    Icon::Exclamation, kTitleReport};
// A run of registrations (forumsetting's, the migration's) the user stopped: the files not
// registered, which stay, follow one a line.
inline const Message kRegistrationStopped{
    QStringLiteral("ログ登録を中止しました。次のログファイルは登録していません。\r"),
    Icon::Information, kTitleReport};
// forumsetting "ログの登録".
inline const Message kNoLogChosen{QStringLiteral("削除するログが指定されていません。"),
                                  Icon::Information, kTitleComplaint};
inline const Message kNoLogListed{
    QStringLiteral("ログ登録を行うファイルを「一覧表の追加」で指定して下さい。"), Icon::Information,
    kTitlePointOut};
// The same words end a log registration.
inline const Message &kLogRegistrationDone = kMigrationDone;

} // namespace nuv
