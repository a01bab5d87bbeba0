#pragma once

#include "app/message.h"
#include "app/titles.h"

// The search's messages that more than one place shows.
namespace nuv
{

inline const Message kIndexMissing{
    QStringLiteral("検索用の索引がなかったので、ログから作りました。"), Icon::Information,
    kTitleReport};
inline const Message kIndexDamaged{
    QStringLiteral("検索用の索引が壊れていたので、ログから作り直しました。"), Icon::Exclamation,
    kTitleReport};
inline const Message kIndexOutdated{
    QStringLiteral("検索用の索引の形式が新しくなったので、ログから作り直しました。"),
    Icon::Information, kTitleReport};
inline const QString kIndexUnusableText =
    QStringLiteral("検索用の索引を作れませんでした。ログはそのままです。\r\n");
inline const Message kEmptyQuery{
    QStringLiteral("探す言葉か、発言者・フォーラム・種類・日付のどれかを指定して下さい。"),
    Icon::Exclamation, kTitlePointOut};
inline const Message kBadSearchDate{QStringLiteral("日付は 1997-03-30 の形で指定して下さい。"),
                                    Icon::Exclamation, kTitlePointOut};
inline const Message kResultGone{
    QStringLiteral("このメッセージはもうログにありません。索引を作り直して下さい。"),
    Icon::Exclamation, kTitleReport};

inline const Message kNoResultChosen{QStringLiteral("開く検索結果を選択して下さい。"),
                                     Icon::Exclamation, kTitlePointOut};

// Status texts of the search dialog (and of the command line on standard error).
// The stage of bringing the index up to date; the files counted follow.
inline const QString kIndexUpdatingText = QStringLiteral("索引をログに合わせて更新しています…");
inline const QString kIndexCaughtUpText = QStringLiteral("索引をログに合わせて更新しました");
// The stage of a build of the index; the files counted follow ("… 3/7ファイル").
inline const QString kIndexBuildingText = QStringLiteral("索引を作っています…");
// A build of the index the user stopped: the old index (or none) stays.
inline const QString kIndexStoppedText =
    QStringLiteral("索引の作成を中止しました。索引は作り始める前のままです。");
inline const QString kIndexRebuiltText = QStringLiteral("索引をログから作り直しました");
// The command line stopped at --limit (%1 the results written) while more were found.
inline const QString kResultsCutText = QStringLiteral(
    "%1件で打ち切りました。続きもあります（--limit で件数を変えられます。0: 制限なし）");

} // namespace nuv
