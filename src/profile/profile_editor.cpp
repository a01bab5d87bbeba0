/*
 * Edits the user's own profile and self-introduction and writes them back to the program
 * directory. ProfileEditor loads an OwnProfile, keeps the sex as a separate choice, and validates
 * everything before writing. SelfIntroEditor moves the introduction between the file's lines and
 * one string that uses "\n", and saves it as CRLF text through an atomic replace. Both editors ask
 * ConfirmEncodable before writing, and a refusal leaves the file untouched.
 */
#include "profile/profile_editor.h"

#include "app/app_context.h"
#include "app/message.h"
#include "app/unencodable_text.h"
#include "platform/atomic_file.h"
#include "platform/line_file.h"
#include "platform/paths.h"
#include "platform/text_codec.h"
#include "profile/profile_messages.h"

namespace nuv
{

ProfileEditor::ProfileEditor(AppContext &ctx) : m_ctx(ctx)
{
}

QString ProfileEditor::caption(int field)
{
    // Indexed by ProfileField, so the order must match the enum; an index outside 0..12 gives an
    // empty string.
    static const char *const captions[ProfileFieldCount] = {
        "名前(漢字)", "ふりがな", "ハンドル", "性別",     "生年月日", "職業",    "趣味",
        "使用機種",   "郵便番号", "都道府県", "市/区/郡", "所番地",   "電話番号"};
    return field >= 0 && field < ProfileFieldCount ? QString::fromUtf8(captions[field]) : QString();
}

void ProfileEditor::load()
{
    if (!OwnProfile::exists(m_ctx)) {
        Tell(m_ctx, kNoProfileYet);
        // Only the profile is reset when there is no file; sex keeps its earlier value.
        profile = OwnProfile{};
        return;
    }
    profile.read(m_ctx);
    // Any value other than "m", including an empty one, is shown as Female, so load never selects
    // Other.
    sex = profile.fields[Sex] == u"m" ? SexChoice::Male : SexChoice::Female;
}

void ProfileEditor::editSelfIntro()
{
    m_ctx.openForm(Form::selfprofedit);
}

bool ProfileEditor::confirm()
{
    // The self-introduction file must exist first, because the profile is only written after every
    // check below has passed.
    if (!FileExists(SelfIntroPath(m_ctx))) {
        Tell(m_ctx, kEditSelfIntroFirst);
        return false;
    }
    if (sex == SexChoice::Other) {
        Tell(m_ctx, kOnlyTwoSexes);
        return false;
    }
    if (!ValidBirthday(profile.fields[Birthday])) {
        Tell(m_ctx, kBadBirthday);
        return false;
    }
    OwnProfile out = profile;
    // The radio choice replaces whatever text the Sex field held.
    out.fields[Sex] = sex == SexChoice::Male ? QStringLiteral("m") : QStringLiteral("f");
    QList<TypedText> typed;
    for (int f = 0; f < ProfileFieldCount; ++f)
        typed.append({caption(f), out.fields[f]});
    if (!ConfirmEncodable(m_ctx, typed))
        return false;
    QString error;
    if (!out.write(m_ctx, &error)) {
        Tell(m_ctx, {error, Icon::Exclamation, kTitleProblem});
        return false;
    }
    // The handle is stored only after both files are written, flattened the same way as its line
    // in the file.
    m_ctx.settings.hndl = ProfileLineText(out.fields[Handle]);
    return true;
}

SelfIntroEditor::SelfIntroEditor(AppContext &ctx) : m_ctx(ctx)
{
}

void SelfIntroEditor::load()
{
    QStringList lines;
    if (!ReadLines(SelfIntroPath(m_ctx), lines)) {
        Tell(m_ctx, kNewSelfIntro);
        text.clear();
        return;
    }
    text.clear();
    // Each line gets "\n", so loaded text always ends with a line break, and save does not add a
    // second one.
    for (const QString &line : lines)
        text += line + QLatin1Char('\n');
}

bool SelfIntroEditor::save()
{
    // The text keeps its own last line break: saving an unchanged introduction gives the same
    // file, instead of one more empty line each time.
    if (!ConfirmEncodable(m_ctx, {{QStringLiteral("自己紹介"), text}}))
        return false;
    QString body = text;
    if (!body.endsWith(QLatin1Char('\n')))
        body += QLatin1Char('\n');
    // "a\nb" becomes "a\r\nb\r\n": the final break is added before the conversion.
    body.replace(QLatin1Char('\n'), QLatin1String("\r\n"));
    QString error;
    if (!ReplaceFileAtomically(SelfIntroPath(m_ctx), EncodeAnsi(body), &error)) {
        Tell(m_ctx, {error, Icon::Exclamation, kTitleProblem});
        return false;
    }
    return true;
}

} // namespace nuv
