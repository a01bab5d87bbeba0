#pragma once

#include "app/message.h"
#include "app/titles.h"

// The mail readers' messages that more than one place shows.
namespace nuv
{

// A log (a mail log, or the log of sent mail) without a single mail in it.
inline const Message kNoMailInLog{
    QStringLiteral("ログファイルにASCII netと思えるメール内容がありませんでした。"),
    Icon::Exclamation, kTitleReport};

} // namespace nuv
