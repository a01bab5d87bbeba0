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

// The note lists (of a log, of the index, of the response composer) without a single note.
inline const Message kNoBaseNote{QStringLiteral("ベースノートが１つもありませんでした。"),
                                 Icon::Information, kTitleSurveyReport};

// The month lists' choice (forum logs, mail, notices) with no month selected.
inline const Message kPickHistory{QStringLiteral("何か履歴を選択して下さい。"), Icon::Exclamation,
                                  kTitleDemand};

// The settings file is there but cannot be taken as whole (%1 its path, %2 what is wrong): the
// program stops and leaves it and its backup as they are.
inline const Message kSettingsDamaged{
    QStringLiteral("環境設定ファイル %1 が壊れているため読み込めません: %2。\r\n"
                   "設定ファイルとバックアップ(nuvkirmo.old)には手を付けずに終了します。"
                   "ファイルを確かめるか、バックアップを元に戻してから起動してください。"),
    Icon::Critical, kTitleScream};
// The status a run ends with then; the headless commands exit with it too.
inline constexpr int kSettingsDamagedStatus = 2;

// WINDIR names a directory that is not there (%1 its path): nothing is created in its place,
// and the run ends before it reads or writes anything.
inline const Message kWindowsDirectoryMissing{
    QStringLiteral("Windows ディレクトリー %1（環境変数 WINDIR）がありません。"
                   "名前を確かめるか、ディレクトリーを作ってから起動してください。"),
    Icon::Critical, kTitleScream};

// A file of the store that is there but not as the program writes it (%1 its path, %2 what is
// wrong). The repair rebuilds the files derived from the monthly logs.
// forum.dat: what is due cannot be known, so no patrol starts.
inline const Message kForumTableDamaged{
    QStringLiteral("フォーラム情報 %1 が壊れているため巡回できません: %2。\r\n"
                   "ファイルはそのままにしてあります。内容を確かめてください。"),
    Icon::Critical, kTitleScream};
// What the user does about a damaged file derived from the logs.
inline const QString kRepairFromLogs =
    QStringLiteral("nuvkirmo check --repair でログから作り直してください。");
// A note index or the user-ID table: the work goes on and leaves the file as it is.
inline const Message kDerivedFileDamaged{
    QStringLiteral("%1 が壊れています: %2。\r\n"
                   "このファイルは書き換えずに処理を続けます。") +
        kRepairFromLogs,
    Icon::Exclamation, kTitleWarning};
// The response marks: which responses are filed cannot be known, so nothing is filed.
inline const QString kResponseMarksUnknown =
    QStringLiteral("%1 が壊れているため、どのレスポンスを保存済みか判断できません: %2。\r\n");
inline const Message kResponseMarksDamaged{
    kResponseMarksUnknown + QStringLiteral("取得ログはそのまま残します。") + kRepairFromLogs,
    Icon::Critical, kTitleScream};
// The same before a patrol: no session starts.
inline const Message kResponseMarksDamagedNoPatrol{
    kResponseMarksUnknown + QStringLiteral("巡回を中止します。") + kRepairFromLogs, Icon::Critical,
    kTitleScream};

// Shows one of the messages above for a file.
inline void TellDamaged(AppContext &ctx, const Message &m, const QString &path,
                        const QString &damage)
{
    Tell(ctx, {m.text.arg(path, damage), m.icon, m.title});
}

} // namespace nuv
