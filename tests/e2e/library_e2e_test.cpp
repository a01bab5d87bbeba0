// The library on the demo: the pool, a library's information and file list, and a download,
// each a session of the real stand-in; the downloaded file is byte for byte the service's.

#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/settings.h"
#include "e2e/demo_fixture.h"
#include "library/file_list_request.h"
#include "library/library_download.h"
#include "library/library_environment.h"
#include "library/library_messages.h"
#include "platform/clock.h"
#include "platform/paths.h"
#include "platform/prompter.h"
#include "support/test_support.h"

namespace nuv::e2e
{
namespace
{

using nuv::test::FormRecorder;
using nuv::test::ReadAll;
using nuv::test::S;

// The stand-in started by the program finds hideterm.ini through WINDIR.
class ScopedEnv
{
public:
    // Saves the variable's old value before overwriting it so the destructor can restore it;
    // several ScopedEnv objects unwind in reverse order of declaration.
    ScopedEnv(const char *name, const QString &value) : m_name(name), m_old(qgetenv(name))
    {
        // Recorded separately because qgetenv gives an empty array both for an unset variable and
        // for one set to empty, and only this flag lets the destructor tell them apart.
        m_had = qEnvironmentVariableIsSet(name);
        qputenv(name, value.toLocal8Bit());
    }
    ~ScopedEnv()
    {
        // A variable that was unset before is removed again rather than left set to an empty
        // value.
        if (m_had)
            qputenv(m_name, m_old);
        else
            qunsetenv(m_name);
    }

private:
    // Only the caller's pointer is kept, so the name string must outlive this object; string
    // literals do.
    const char *m_name;
    QByteArray m_old;
    bool m_had = false;
};

TEST(LibraryOnTheDemo, DownloadedPictureEqualsTheServicesCopy)
{
    Demo demo;
    ASSERT_TRUE(demo.ok());
    ScopedEnv windir("WINDIR", demo.windows());
    ScopedEnv now("HIDETERM_NOW", kServiceNow);
    ScopedEnv quiet("HIDETERM_QUIET", S("1"));

    ScriptedPrompter prompter;
    FixedClock clock(QDateTime(QDate(2026, 12, 13), QTime(10, 0)));
    AppContext ctx(prompter, clock);
    ctx.WindowsDir = demo.windows();
    ASSERT_TRUE(LoadSettings(ctx));
    FormRecorder forms(ctx);
    forms.on(Form::frmlibsel, nullptr);
    forms.on(Form::libdownlist, nullptr);

    LibraryEnvironment pool(ctx);
    pool.load();
    // The first connect, with poolChosen set and no selection, fills the library list; PHOTO's
    // position in that list is then what the second connect selects.
    pool.poolChosen = true;
    pool.connect({});
    ASSERT_TRUE(pool.libraries.contains(S("PHOTO"))) << prompter.texts().join(S("|")).toStdString();
    pool.poolChosen = false;
    ASSERT_TRUE(pool.connect({int(pool.libraries.indexOf(S("PHOTO")))}));

    FileListRequest list(ctx, S("PHOTO"));
    list.load();
    EXPECT_EQ(list.kindItems(), (QStringList{S("(memo)撮影メモ"), S("(photo)写真")}));
    ASSERT_TRUE(list.ok());

    LibraryDownload download(ctx);
    ASSERT_TRUE(download.load());
    ASSERT_EQ(download.libraries.value(download.current), S("PHOTO"));
    int picture = -1;
    // Keeps the last matching index; -1 after the loop means MOMIJI.PNG is not in the file list.
    for (int i = 0; i < download.files.size(); ++i) {
        if (download.files[i].fileName() == S("MOMIJI.PNG"))
            picture = i;
    }
    ASSERT_GE(picture, 0);
    QList<int> chosen{picture};
    // Clearing the prompter leaves only what the download itself shows, so exactly one completion
    // message is expected.
    prompter.clear();
    EXPECT_TRUE(download.download(chosen));
    EXPECT_EQ(prompter.texts(), QStringList{kDownloadDone.text});

    const QByteArray original = ReadAll(demo.service(S("libraries/PHOTO/files/MOMIJI.PNG")));
    // The PNG signature check keeps two empty or unreadable files, which would also compare equal,
    // from passing the next check.
    ASSERT_TRUE(original.startsWith("\x89PNG"));
    EXPECT_EQ(ReadAll(demo.root() + S("/download/MOMIJI.PNG")), original);
    // Nothing of the request is left behind.
    EXPECT_FALSE(FileExists(demo.root() + S("/download/downfile.txt")));
    EXPECT_FALSE(FileExists(demo.upload(S("nuvscrpt.scr"))));
}

} // namespace
} // namespace nuv::e2e
