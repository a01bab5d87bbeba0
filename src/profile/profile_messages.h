/*
 * Holds the messages of the profile editor, the account session and the password check, each with
 * the icon and title it is shown with. Each one is used only at the check or failure it describes.
 */
#pragma once

#include "app/message.h"
#include "app/titles.h"

// The messages of the profile and account dialogs.
namespace nuv
{

// Shown by ProfileEditor::load when proffile.txt is missing.
inline const Message kNoProfileYet{QStringLiteral("プロフィールが登録されていません。"),
                                   Icon::Exclamation, QStringLiteral("NUVからの混乱")};
inline const Message kEditSelfIntroFirst{QStringLiteral("自己紹介の編集をしてください。"),
                                         Icon::Exclamation, kTitleRequest};
inline const Message kOnlyTwoSexes{
    QStringLiteral("まだ、男女以外の性別はアスキーネットでサポートされていません。"),
    Icon::Exclamation, kTitleExplanation};
inline const Message kBadBirthday{QStringLiteral("生年月日が正しくありません。"), Icon::Exclamation,
                                  kTitleComplaint};
// Shown when the self-introduction cannot be read. The empty title is passed as it stands.
inline const Message kNewSelfIntro{
    QStringLiteral("プロフィール情報がありませんでした。新規に作成します。"), Icon::Exclamation,
    QString()};

// kPasswordLength through kPasswordNeedsLetter follow the order of the checks in
// PasswordChange::confirm, and only the first failing check is shown.
inline const Message kPasswordLength{QStringLiteral("パスワードは８文字で入力してください。"),
                                     Icon::Exclamation, kTitlePointOut};
inline const Message kUserIdLength{
    QStringLiteral("ASCII netのユーザーIDは８文字で入力してください。"), Icon::Exclamation,
    kTitleExplanation};
inline const Message kPasswordGuessable{
    QStringLiteral("パスワードは安易に設定せずに、他人に予想できないものにしましょう。"),
    Icon::Exclamation, QStringLiteral("NUVからの指示")};
inline const Message kPasswordHalfWidth{
    QStringLiteral("パスワードには半角英数字のみを指定してください。"), Icon::Exclamation,
    kTitleComplaint};
inline const Message kPasswordNeedsLetter{
    QStringLiteral("パスワードには最低１文字は数字以外の文字を使用してください。"),
    Icon::Exclamation, kTitlePointOut};

// Shown when neither the profile nor the password is marked for sending.
inline const Message kNothingToSend{
    QStringLiteral("プロフィールかパスワードの送信をチェックしてください。"), Icon::Exclamation,
    kTitleComplaint};
inline const Message kProfileNotRegistered{
    QStringLiteral("プロフィール情報の登録がされていません。"), Icon::Exclamation, kTitleComplaint};
// A password to send must have been entered first (an empty one would be "sent" for nothing).
inline const Message kNoPasswordToSend{
    QStringLiteral("送信するパスワードがありません。パスワードの「変更」で新しいパスワードを入力し"
                   "てください。"),
    Icon::Exclamation, kTitleComplaint};
// Shown both when the terminal cannot start and when it ends during the wait.
inline const Message kTerminalBusy{
    QStringLiteral("たぶん秀termがすでに起動しているせいで、秀termが起動できません。"
                   "秀termを終了してください。"),
    Icon::None, QString()};

// A plain string rather than a Message, so it carries no icon or title of its own.
inline const QString kProfileNotFetched =
    QStringLiteral("このﾕｰｻﾞｰIDのプロフィールは、まだ取得されていません。");

} // namespace nuv
