/*
 * Constant messages for the preference dialogs, each holding a text, an icon and a title. They are
 * a complaint about the log length's range, a yes/no question asked when no header line is kept,
 * one reply for each answer, and a thank-you.
 */
#pragma once

#include "app/message.h"
#include "app/titles.h"

// The messages of the preference dialogs.
namespace nuv
{

inline const Message kMaxLengthRange{
    QStringLiteral("最大ログ表示文字数は、100-300000の範囲の数字で設定して下さい。"),
    Icon::Exclamation, kTitleComplaint};
inline const Question kNoHeaderLine{
    QStringLiteral("それは、ログの分割をしなくてもいいということですか?"), Icon::Question,
    Buttons::YesNo, QStringLiteral("NUVの怪訝な疑問")};
inline const Message kNoHeaderLineYes{QStringLiteral("そんなのいやです。"), Icon::Exclamation,
                                      QStringLiteral("NUVの意志表示")};
inline const Message kNoHeaderLineNo{QStringLiteral("だったら、やり直して下さい。"),
                                     Icon::Exclamation, QStringLiteral("NUVから怒りのメッセージ")};
inline const Message kThanks{QStringLiteral("ありがとうございます。"), Icon::Information,
                             QStringLiteral("NUVからの感謝")};

} // namespace nuv
