#pragma once

#include "app/message.h"
#include "app/titles.h"

// The patrol's messages that more than one place shows.
namespace nuv
{

// No registered forum is due for a patrol today.
inline const Message kNothingDue{QStringLiteral("巡回するフォーラムがありません。"),
                                 Icon::Information, kTitleReport};
// The patrol choice holds no forum to start with.
inline const Message kNothingChosen{QStringLiteral("巡回すべきフォーラムがないようです。"),
                                    Icon::Information, kTitleQuestion};

// newrept.dat lists no source.
inline const Message kNoLatestResults{QStringLiteral("最新のｱｸｾｽ結果が存在しませんでした。"),
                                      Icon::Exclamation, kTitleIssue};
// A forum of the latest results whose kept file is gone.
inline const Message kLatestForumLogMissing{
    QStringLiteral("該当フォーラムデータが見つけられません。"), Icon::Information,
    QStringLiteral("NUVからの疑惑")};

} // namespace nuv
