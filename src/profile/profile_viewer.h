#pragma once

#include <QString>

namespace nuv
{

struct AppContext;

// profileshow "プロフィールの参照": another member's profile as the last patrol fetched it, and
// the request to fetch it with the next one. DialogArgs 1 = user ID, 2 = handle.
class ProfileViewer
{
public:
    explicit ProfileViewer(AppContext &ctx);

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
