#pragma once

#include "app/message.h"
#include "app/titles.h"

// The composers' and queues' messages that more than one place shows.
namespace nuv
{

// An action on a post that needs one chosen in the list.
inline const Message kNoPostSelected{QStringLiteral("何も発言が選択されていません。"),
                                     Icon::Exclamation, kTitleFact};
// An action on an unsent mail that needs one chosen in the list.
inline const Message kNoMailSelected{QStringLiteral("何も電子メールが選択されていません。"),
                                     Icon::Exclamation, kTitleFact};
// A queue row to delete that is no longer in its queue file.
inline const Message kNothingToDelete{
    QStringLiteral("削除対象のデータが発見できませんでした。処理を中止します。"), Icon::Exclamation,
    kTitleSuspicion};

// 決定(&S) of the base-note choice with no note chosen; also a standalone response with no
// base note to go under, which then writes nothing.
inline const Message kNoBaseNoteChosen{QStringLiteral("ベースノートを選択してみてください。"),
                                       Icon::Information, kTitleExplanation};

// A composer closed with text typed in it.
inline const Question kKeepDraft{
    QStringLiteral("書きかけの文章があります。下書きとして残しますか？\r\r"
                   "「はい」　下書きを残して閉じます。次に開いたときに続きを書けます。\r"
                   "「いいえ」　下書きを捨てて閉じます。\r"
                   "「キャンセル」　閉じずに書き続けます。"),
    Icon::Question, Buttons::YesNoCancel, kTitleQuestion};
// A composer opened where a draft was kept.
inline const Question kTakeUpDraft{
    QStringLiteral("前に書きかけた下書きがあります。続きを書きますか？\r\r"
                   "「いいえ」を選ぶと下書きを捨てて新しく書き始めます。"),
    Icon::Question, Buttons::YesNo, kTitleQuestion};

} // namespace nuv
