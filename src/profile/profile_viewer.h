#pragma once

#include <QString>

#include "app/user_ref.h"

namespace nuv
{

struct AppContext;

// profileshow "プロフィールの参照": another member's profile as the last patrol fetched it, and
// the request to fetch it with the next one.
class ProfileViewer
{
public:
    ProfileViewer(AppContext &ctx, const UserRef &user);

    QString userId;         // lblnetid
    QString handle;         // lblhndl
    QString fetchedAt;      // lblpastprof: "yyyy/MM/dd HH:mm:ssに取得", empty when not fetched
    QString text;           // txtprofile, each line followed by CR LF
    bool canRequest = true; // swget: not yet asked for

    // swget "取得(&G)": asks for the profile with the next patrol.
    void request();

private:
    AppContext &m_ctx;
};

} // namespace nuv
