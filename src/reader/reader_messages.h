#pragma once

#include "app/message.h"
#include "app/titles.h"

// The forum reader's messages that more than one place shows.
namespace nuv
{

inline const QString kTitleProblemRaised = QStringLiteral("NUVからの問題提起");

// A forum chosen for its latest capture that has none.
inline const Message kNoLatestLog{QStringLiteral("このフォーラムはログがありません。"),
                                  Icon::Information, kTitleProblemRaised};

// A picked file in which not one forum header was recognised.
inline const Message kNoForumInFile{
    QStringLiteral("ログファイルにASCII netと思えるフォーラムが確認できませんでした。\r"
                   "原因が通信回線の不良による文字化けであった場合、メニューから設定-環境設定-"
                   "動作環境-参照設定を選択し、ログの分割パラメーターを緩やかに設定すれば、"
                   "分割できる可能性もあります。"),
    Icon::Exclamation, kTitleReport};

// The response lists' choice with no response selected.
inline const Message kPickResponse{QStringLiteral("何かレスポンスを選択してください。"), Icon::None,
                                   kTitleNotice};

// A response too long for the message window.
inline const Message kTooLongToShow{
    QStringLiteral("文字数が多過ぎて、このコメントは途中までしか表示できません。"),
    Icon::Exclamation, kTitleNotice};

// A name in the log file dialog that names no readable file.
inline const Message kBadFileName{QStringLiteral("ファイルネームが正しくありません。"), Icon::None,
                                  kTitleNotice};

// The reading window's read marks (%1 the file, %2 what is wrong).
inline const Message kReadMarksDamaged{
    QStringLiteral("既読の記録 %1 が壊れています: %2。\r\n"
                   "記録はそのまま残し、このウィンドウで読んだ印は保存しません。"),
    Icon::Exclamation, kTitleReport};
inline const Message kReadMarksNotSaved{
    QStringLiteral("既読の記録 %1 を保存できませんでした: %2。\r\n"
                   "読んだ印はこのウィンドウを閉じるまでしか残りません。"),
    Icon::Critical, kTitleScream};

// The reading window's status lines.
inline const QString kNoUnreadLeft = QStringLiteral("未読のメッセージはもうありません");
inline const QString kNoForumToRead =
    QStringLiteral("登録されたフォーラムがありません（設定-フォーラム登録で登録できます）");
inline const QString kLogsReadDirectly =
    QStringLiteral("検索用の索引が使えないため、ログを直接読みました");
inline const QString kLogUnreadable = QStringLiteral("読めないログがあります: %1");

} // namespace nuv
