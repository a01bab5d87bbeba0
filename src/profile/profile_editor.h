#pragma once

#include <QString>

#include "profile/profile_files.h"

namespace nuv
{

struct AppContext;

// envprof "プロフィールの変更": the thirteen fields of the own profile and which are public.
class ProfileEditor
{
public:
    explicit ProfileEditor(AppContext &ctx);

    enum class SexChoice { Male, Female, Other }; // swmale, swfemale, optother

    // Shows the stored profile; "プロフィールが登録されていません。" when there is none.
    void load();

    OwnProfile profile; // the texts (the sex field is ignored: see sex) and the "公開" boxes
    SexChoice sex = SexChoice::Female;

    void editSelfIntro(); // sweditor: selfprofedit
    // swok "決定(&S)": checks and writes proffile.txt and profshow.txt, sets the handle. False
    // (the dialog stays) on a refusal.
    bool confirm();

    // The field captions, in the file's order ("名前(漢字)" ...).
    static QString caption(int field);

private:
    AppContext &m_ctx;
};

// selfprofedit "自己紹介の編集".
class SelfIntroEditor
{
public:
    explicit SelfIntroEditor(AppContext &ctx);

    // The self-introduction, each line followed by a line break; a message and empty text when
    // there is none yet.
    void load();
    QString text; // txtedit, lines separated by "\n"

    // swok "決定(&S)": writes the text with a line break at its end.
    bool save();

private:
    AppContext &m_ctx;
};

} // namespace nuv
