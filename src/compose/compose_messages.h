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

} // namespace nuv
