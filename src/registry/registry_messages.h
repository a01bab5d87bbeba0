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

} // namespace nuv
