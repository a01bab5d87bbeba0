#pragma once

#include "app/message.h"
#include "app/titles.h"

// The start-up and installation messages that more than one place shows.
namespace nuv
{

// Said just before the installation gives up and the program ends.
inline const Message kProgramEnds{QStringLiteral("NUV Kirmoを終了します。"), Icon::Critical,
                                  kTitleReport};

// The title of the installation's directory questions.
inline const QString kTitleInstallPlace = QStringLiteral("インストール先の指定");

} // namespace nuv
