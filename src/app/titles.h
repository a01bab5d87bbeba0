#pragma once

#include <QString>

// The titles of the program's message boxes that more than one place uses. NUV speaks in a
// handful of moods; keeping each title here keeps every box of a mood worded the same.
namespace nuv
{

inline const QString kTitleReport = QStringLiteral("NUVからの報告");
inline const QString kTitleNotice = QStringLiteral("NUVからの通告");
inline const QString kTitleUrgentNotice = QStringLiteral("NUVからの緊急通告");
inline const QString kTitleWarning = QStringLiteral("NUVからの警告");
inline const QString kTitleCaution = QStringLiteral("NUVの警告");
inline const QString kTitleScream = QStringLiteral("NUVの悲鳴");
inline const QString kTitleCry = QStringLiteral("NUVからの悲鳴");
inline const QString kTitleComplaint = QStringLiteral("NUVからの文句");
inline const QString kTitlePointOut = QStringLiteral("NUVからの指摘");
inline const QString kTitleRemark = QStringLiteral("NUVの指摘");
inline const QString kTitleFact = QStringLiteral("NUVから事実の宣告");
inline const QString kTitleDoubt = QStringLiteral("NUVからの疑問");
inline const QString kTitleSuspicion = QStringLiteral("NUVからの疑惑の目");
inline const QString kTitleQuestion = QStringLiteral("NUVからの質問");
inline const QString kTitleRequest = QStringLiteral("NUVからのお願い");
inline const QString kTitleRecommendation = QStringLiteral("NUVからの推奨");
inline const QString kTitleFriendlyAdvice = QStringLiteral("NUVから親切な忠告");
inline const QString kTitleKindness = QStringLiteral("NUVからの親切");
inline const QString kTitleExplanation = QStringLiteral("NUVからの説明");
inline const QString kTitleFurtherExplanation = QStringLiteral("NUVからの補足説明");
inline const QString kTitleProblem = QStringLiteral("NUVからの問題提示");
inline const QString kTitleIssue = QStringLiteral("NUVからの問題提議");
inline const QString kTitlePolice = QStringLiteral("NUV警察の出動");
inline const QString kTitleSurveyReport = QStringLiteral("NUVの調査結果報告");
inline const QString kTitleDemand = QStringLiteral("NUVからの要請");

} // namespace nuv
