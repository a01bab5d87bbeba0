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

} // namespace nuv
