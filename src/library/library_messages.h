#pragma once

#include "app/message.h"
#include "app/titles.h"

// The library dialogs' message boxes: each written once, with its icon and title.
namespace nuv
{

inline const Message kPoolFetchFailed{
    QStringLiteral("ﾗｲﾌﾞﾗﾘ一覧を取得するのに失敗しました。再度ASCII netに接続してください。"),
    Icon::Exclamation, QStringLiteral("NUVからのお詫び")};
inline const Message kPoolFetched{
    QStringLiteral("最新のﾗｲﾌﾞﾗﾘ一覧を取得しました。続いて、必要なﾗｲﾌﾞﾗﾘを指定した上で情報の取得を"
                   "選択し、再度ASCII netに接続してください。"),
    Icon::Exclamation, kTitleRequest};
inline const Message kPoolStartFailed{
    QStringLiteral("たぶんすでに秀termが起動しています。秀termを終了してください。"),
    Icon::Exclamation, kTitleRequest};
inline const Message kTooManyChosen{
    QStringLiteral("指定したﾗｲﾌﾞﾗﾘｰが99以上あったので、途中で中断します。"), Icon::Exclamation,
    QStringLiteral("NUVからの逃げ口上")};
inline const Message kTooManyInformation{
    QStringLiteral("ﾗｲﾌﾞﾗﾘ数が999を越えたので途中で中断します。"), Icon::Exclamation,
    QStringLiteral("NUVからの当惑")};
inline const Message kInformationFetched{
    QStringLiteral("ライブラリー情報を取得しました。該当ライブラリーに対して、ダウンロードを行う"
                   "ことが出来ます。"),
    Icon::Exclamation, kTitleReport};
inline const Message kInformationInconsistent{
    QStringLiteral("一部のライブラリー情報に不整合があったため、そのライブラリー情報については"
                   "処理されませんでした。"),
    Icon::Exclamation, QStringLiteral("NUVの開き直り")};
inline const Message kInformationStartFailed{
    QStringLiteral("たぶん秀termがすでに起動しています。終了させてください。"), Icon::Exclamation,
    kTitleComplaint};
inline const Message kNoLibraryInformation{QStringLiteral("ライブラリー情報が見つかりません。"),
                                           Icon::Exclamation, QStringLiteral("NUVからの混乱")};
inline const Message kNoLibraryChosen{QStringLiteral("ライブラリーが選択されていません。"),
                                      Icon::Exclamation, kTitleComplaint};
inline const Message kNoSearchText{QStringLiteral("検索文がありません。"), Icon::Exclamation,
                                   QStringLiteral("NUVの苦情")};
// A search text would split its line of the command file into more fields than it has.
inline const Message kSearchTextSeparator{
    QStringLiteral("検索文にカンマ「,」や制御文字は使えません。"), Icon::Exclamation,
    QStringLiteral("NUVの苦情")};
inline const Message kNoKeywordChosen{QStringLiteral("削除するコメントが指定されていません。"),
                                      Icon::Exclamation, kTitleComplaint};
inline const Message kNoIdChosen{QStringLiteral("削除するIDが指定されていません。"),
                                 Icon::Exclamation, kTitleComplaint};
inline const Message kNoFileNameChosen{QStringLiteral("削除するファイル名が指定されていません。"),
                                       Icon::Exclamation, kTitleComplaint};
inline const Message kBadFileSize{QStringLiteral("ファイルサイズの指定が間違っています。"),
                                  Icon::Exclamation, kTitleRemark};
inline const Message kNoDate{QStringLiteral("日付の指定がありません。"), Icon::Exclamation,
                             kTitleRemark};
inline const Message kNoAccessCount{QStringLiteral("ｱｸｾｽ回数の指定がありません。"),
                                    Icon::Exclamation, kTitleRemark};
inline const Message kNoKindChosen{QStringLiteral("ファイル種別を指定してください。"),
                                   Icon::Exclamation, kTitlePointOut};
inline const Message kFileListFailed{
    QStringLiteral("ﾗｲﾌﾞﾗﾘ情報を取得するのに失敗しました。再度ASCII netに接続してください。"),
    Icon::Exclamation, QStringLiteral("NUVからのお詫び")};
inline const Message kFileListFetched{
    QStringLiteral("ライブラリ情報を取得しました。続いて、ライブラリからのダウンロードを指定して"
                   "ください。"),
    Icon::Exclamation, kTitleExplanation};
inline const Message kFileListStartFailed{
    QStringLiteral("たぶん秀termがすでに起動しています。秀termを終了してください。"),
    Icon::Exclamation, QStringLiteral("NUVの指示")};
inline const Message kTooManyFiles{
    QStringLiteral("ファイル数がやけに多いので、途中でいやになりました。最後まで見たければ、"
                   "ちゃんと検索条件を指定してください。"),
    Icon::Exclamation, kTitleComplaint};
inline const Message kNoDownloadChosen{QStringLiteral("ダウンロードファイルが指定されていません。"),
                                       Icon::Exclamation, kTitlePointOut};
inline const Message kDownloadStartFailed{
    QStringLiteral("たぶん秀termがすでに起動しています。秀termを終了してください。"),
    Icon::Exclamation, QStringLiteral("NUVのお願い")};
inline const Message kDownloadDone{
    QStringLiteral("指定したファイルのダウンロードが終了しました。ファイルは秀termのダウンロード"
                   "ディレクトリーにあります。"),
    Icon::Exclamation, kTitleExplanation};
// A file of the download request's name in the download directory (downloaded, or there
// before).
inline const Message kRequestNameTaken{
    QStringLiteral("ダウンロードディレクトリーのdownfile.txtは、秀termがダウンロードの指示と見なす"
                   "名前です。次にASCII netに接続する前に、名前を変えるか別のディレクトリーに移し"
                   "てください。"),
    Icon::Exclamation, kTitleRequest};

// A result file of a session that could not be taken over from the log directory: it stays
// there, and the user is told where.
Message ResultNotMoved(const QString &path);
// Files of the same names already in the download directory: may the download replace them?
Question DownloadReplaces(const QStringList &names);
// A request file that could not be written: nothing is started.
Message RequestNotWritten(const QString &path);
// Some chosen files did not arrive.
Message DownloadIncomplete(int failures, int successes);

} // namespace nuv
