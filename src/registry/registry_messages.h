#pragma once

#include "app/message.h"
#include "app/titles.h"

// The messages of the forum and user-ID registries.
namespace nuv
{

// The forum choice over a forum table that is missing or has no row.
inline const Message kNoForumRegistered{QStringLiteral("フォーラムが１つも登録されていません。"),
                                        Icon::Exclamation, kTitleNotice};
// The forum choice over a forum table that is there but cannot be read: the program ends.
inline const Message kForumTableBroken{
    QStringLiteral("致命的なエラーが生じました。処理の続行を断念します。"), Icon::Critical,
    QStringLiteral("NUVからの叫び")};
inline const QString kTitleMeddling = QStringLiteral("NUVのお節介");

// frmjunkai opened before any forum was registered: registration is offered instead.
inline const Message kNoForumTableYet{
    QStringLiteral("フォーラム登録がまだ終了していません。なんと親切にもフォーラム登録画面をだして"
                   "上げます。"),
    Icon::Exclamation, kTitleMeddling};
inline const Message kNoForumRowsYet{
    QStringLiteral("有効なフォーラムがまだありません。なんと親切にもフォーラム登録画面をだして"
                   "上げます。"),
    Icon::Exclamation, kTitleMeddling};
// 削除(&D) of frmjunkai with no forum chosen.
inline const Message kNoForumChosen{QStringLiteral("フォーラムが選択されていません。"),
                                    Icon::Exclamation, kTitleComplaint};

} // namespace nuv
