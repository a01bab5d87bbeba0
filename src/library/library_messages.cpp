/*
 * Builds the library dialogs' messages whose text carries a path, file names or counts, each with
 * its icon, its title and, for the question, Yes/No buttons.
 */
#include "library/library_messages.h"

#include <QStringList>

namespace nuv
{

Message ResultNotMoved(const QString &path)
{
    return {QStringLiteral("取得したファイル") + path +
                QStringLiteral("をライブラリーディレクトリーに移せませんでした。"
                               "ファイルはログディレクトリーに残っています。"),
            Icon::Exclamation, kTitleProblem};
}

Question DownloadReplaces(const QStringList &names)
{
    // The names stand one per line between the leading sentence and the question.
    return {QStringLiteral("ダウンロードディレクトリーに同じ名前のファイルがあります。\n") +
                names.join(QLatin1Char('\n')) +
                QStringLiteral("\nダウンロードしたファイルで置き換えてよろしいですか？"),
            Icon::Question, Buttons::YesNo, kTitleQuestion};
}

Message RequestNotWritten(const QString &path)
{
    return {QStringLiteral("ファイル") + path +
                QStringLiteral("を書き込めませんでした。ASCII netへの接続を中止します。"),
            Icon::Exclamation, kTitleProblem};
}

Message DownloadIncomplete(int failures, int successes)
{
    // The failure count comes first and the success count second, both as plain decimals.
    return {QStringLiteral("指定したファイルのうち ") + QString::number(failures) +
                QStringLiteral("がダウンロードに失敗し、 ") + QString::number(successes) +
                QStringLiteral("が成功しました。再度ASCII netに接続してください。"),
            Icon::Exclamation, kTitleReport};
}

} // namespace nuv
