#pragma once

#include "app/message.h"
#include "app/titles.h"

// The start-up and installation messages that more than one place shows.
namespace nuv
{

// Said just before the installation gives up and the program ends.
inline const Message kProgramEnds{QStringLiteral("NUV Kirmoを終了します。"), Icon::Critical,
                                  kTitleReport};

// The user's data directory (%1) could not be made or filled as the program directory.
inline const Message kDataDirectoryUnusable{
    QStringLiteral("NUV Kirmoのデータを置くディレクトリー %1 を作れないか、"
                   "インストール用ファイルをコピーできません。"
                   "ディレクトリーの場所と書き込みの権限を確かめてください。"),
    Icon::Critical, kTitleScream};

// The title of the installation's directory questions.
inline const QString kTitleInstallPlace = QStringLiteral("インストール先の指定");

} // namespace nuv
