#pragma once

#include "app/message.h"
#include "app/titles.h"

// The ground floor's messages that more than one place shows.
namespace nuv
{

// An error no operation expected: stop the program?
inline const Question kFatalErrorQuestion{
    QStringLiteral(
        "致命的なエラーが発生し、現状では状況を分析できません。処理を中断してもいいですか?"),
    Icon::Critical, Buttons::YesNo, kTitleUrgentNotice};
// The answer to a "no" there; the settings file's save error adds its own advice to the text.
inline const Message kStopAdvice{
    QStringLiteral("極めて厳しい状況です。一度処理を中断することをお勧めします。"),
    Icon::Exclamation, kTitleRecommendation};

// Typed characters that the code page lacks (UnencodableList between the head and the end).
inline const QString kUnencodableHead = QStringLiteral(
    "次の文字はシフトJISにないため、ファイルに書き込むと「?」に変わってしまいます。\r\r");
inline const QString kUnencodableSaveAnyway =
    QStringLiteral("\r\rこのまま「?」にして保存しますか?\r"
                   "「いいえ」を選ぶと入力に戻ります。文字を書き換えてください。");
inline const QString kUnencodableChange = QStringLiteral("\r\rこれらの文字を書き換えてください。");

} // namespace nuv
