#pragma once

#include <QByteArray>
#include <QDateTime>
#include <QString>
#include <QTemporaryDir>

#include <QHash>
#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <ostream>

#include "app/app_context.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace nuv::test
{

// A context over fresh temporary directories: the Windows directory and the five working
// directories (program, terminal, log, upload, download) exist and are set in the settings.
// The clock is pinned to 2026-12-13 10:00:00 unless a test moves it.
struct TestEnv {
    TestEnv();

    QTemporaryDir root;
    ScriptedPrompter prompter;
    FixedClock clock;
    AppContext ctx;

    QString windowsDir() const { return ctx.WindowsDir; }
    QString programDir() const { return ctx.settings.programDir; }
    QString path(const QString &relative) const; // under root

    // A second, fresh context over the same Windows directory: nothing loaded yet, as at the
    // next start of the program.
    struct WindowsOnly {
        explicit WindowsOnly(const TestEnv &env);
        ScriptedPrompter prompter;
        FixedClock clock;
        AppContext ctx;
    };
};

// The forms of a test: notes each opening in order and plays the scripted result of the form.
// A form with values answers through answer<F>(), which gets the form's input and returns its
// result (nothing: closed without one); any other through on(), which sets the shared values as
// the dialog would. Only scripted forms count as there; open() of another form is noted and
// does nothing.
class FormRecorder : public Forms
{
public:
    using Play = std::function<void(AppContext &)>;

    // Installs itself as ctx's forms.
    explicit FormRecorder(AppContext &ctx) { ctx.setForms(this); }

    // What each opening of `form` does.
    void on(Form form, Play play)
    {
        m_plays.insert(form, [play = std::move(play)](AppContext &ctx, FormCall &) {
            if (play)
                play(ctx);
        });
    }
    // What each opening of form F gives back, from the input it was opened with.
    template <Form F, typename Answer> void answer(Answer answer)
    {
        m_plays.insert(F, [answer = std::move(answer)](AppContext &ctx, FormCall &call) mutable {
            // A test opens forms through their callers, which always hand an input.
            using Input = typename FormIo<F>::Input;
            const auto *given = std::any_cast<Input>(&call.input);
            const Input input = given ? *given : Input{};
            std::optional<typename FormIo<F>::Result> result = answer(ctx, input);
            if (result)
                call.result = std::move(*result);
        });
    }
    // The forms opened so far, in order.
    QList<Form> opened;
    int count(Form form) const { return static_cast<int>(opened.count(form)); }

    void open(AppContext &ctx, Form form, FormCall &call) override
    {
        opened << form;
        if (const auto it = m_plays.find(form); it != m_plays.end())
            (*it)(ctx, call);
    }
    bool has(Form form) const override { return m_plays.contains(form); }

private:
    QHash<Form, std::function<void(AppContext &, FormCall &)>> m_plays;
};

// Test failures name forms ("junkaiset"), not their numbers.
inline void PrintTo(Form form, std::ostream *os)
{
    *os << FormName(form).toStdString();
}

// A text written in the test's (UTF-8) source.
inline QString S(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// File helpers for assertions: the exact bytes of a file, and writing a file from bytes.
QByteArray ReadAll(const QString &path);
void WriteAll(const QString &path, const QByteArray &bytes);
// Text in the program's code page, with CR LF after each line.
QByteArray Ansi(const QString &text);
QByteArray AnsiLines(const QStringList &lines);

// A file of tests/data.
QString DataPath(const QString &name);
// A file of the checkout, and one of the build tree ("tools/hideterm/hideterm"). Only the
// support library knows where they are, so that every other test object is the same in any
// checkout (and a compiler cache shares it between them).
QString SourcePath(const QString &relative);
QString BuildPath(const QString &relative);
// The built terminal stand-in.
QString HidetermPath();

// Writes garbage over the root page of the search index's postings: the file still opens and
// follows the store, but a word search meets the damage. False when the page cannot be found.
bool GarblePostingsPage(const QString &indexFile);

} // namespace nuv::test
