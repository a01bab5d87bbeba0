#pragma once

#include "app/message.h"
#include "app/titles.h"

// The messages of the forum logs' dialogs.
namespace nuv
{

// forumsetting "ログの登録".
inline const Message kNoLogChosen{QStringLiteral("削除するログが指定されていません。"),
                                  Icon::Information, kTitleComplaint};
inline const Message kNoLogListed{
    QStringLiteral("ログ登録を行うファイルを「一覧表の追加」で指定して下さい。"), Icon::Information,
    kTitlePointOut};
inline const Message kLogRegistrationDone{
    QStringLiteral("フォーラム登録情報の作成が完了しました。"), Icon::Information, kTitleReport};

} // namespace nuv
