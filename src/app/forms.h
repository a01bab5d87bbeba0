#pragma once

#include <QList>
#include <QString>

#include <any>
#include <optional>

namespace nuv
{

struct AppContext;

// Every form of the program, named as the form is named. A form is opened through the one
// Forms interface below: one that takes or gives values through OpenForm<F> (app_context.h) with
// the types of its FormIo, any other through ctx.openForm(form).
// clang-format off
#define NUV_FORMS(X)                                                                               \
    /* directories and installation */                                                             \
    X(dirset) X(hidedirsel) X(logdirsel) X(maildirsel) X(downloaddirsel) X(filesellect)            \
    X(dirsellect) X(nuvdirsel) X(hidedirsel2) X(frmenvironmentinit)                                \
    /* preferences */                                                                              \
    X(systemenvironment) X(envirnmentfrm) X(editenvironment) X(envjunkaisetting)                   \
    X(hidecntrolsetting)                                                                           \
    /* forums and user IDs */                                                                      \
    X(forumtoroku) X(forumsetting) X(frmjunkai) X(useridupdt) X(useridinsertfrm) X(useridsel)      \
    /* patrol */                                                                                   \
    X(junkaicont) X(junkaicmnt) X(junkaiset) X(basenoset) X(junkaisetting) X(starttime)            \
    X(junkaisleep) X(scheduleshow) X(patrolsummary)                                                \
    /* reading */                                                                                  \
    X(frmnewrept) X(FRMSET) X(FRMSET2) X(hypernotes) X(basesel) X(loghistory) X(frmhistory)        \
    X(titlesel) X(responsesel) X(cmntnote) X(cmntshow) X(cmntnt2) X(FILESELG) X(frmlogshow)        \
    X(frmupdate) X(oldversion) X(frmreading)                                                       \
    /* mail and information */                                                                     \
    X(mailhistory) X(mailsel) X(mailshow) X(syshistory) X(syssel) X(sysshow) X(sendmailsel)        \
    /* composing */                                                                                \
    X(basemake) X(resmake) X(baseselmk) X(editfilesellect) X(baserepl) X(resrepl) X(mailmake)      \
    X(maileditfrm) X(mailrepl)                                                                     \
    /* libraries and profile */                                                                    \
    X(frmlibenv) X(frmlibsel) X(frmlibtypesel) X(libdownlist) X(envcomprof) X(envprof)             \
    X(passwordchg) X(selfprofedit) X(profileshow)                                                  \
    /* search */                                                                                   \
    X(frmsearch)
// clang-format on

enum class Form {
#define NUV_FORM_ENUM(name) name,
    NUV_FORMS(NUV_FORM_ENUM)
#undef NUV_FORM_ENUM
};

// The form's name ("frmnewrept"); it is also the dialog's objectName.
QString FormName(Form form);
// The form of a name, compared exactly; nothing for an unknown name.
std::optional<Form> FormNamed(const QString &name);
// Every form, in the order of the list above.
const QList<Form> &AllForms();

// What a form takes and what it gives back. A form that takes or gives values declares the
// types beside its core class, for example
//
//     template <> struct FormIo<Form::scheduleshow> {
//         using Input = QDate;   // the latest day that may be chosen
//         using Result = QDate;  // the day chosen
//         static Input standalone(AppContext &ctx);  // what `nuvkirmo --open` hands it
//     };
//
// Only the declared forms have one, so a caller that opens a form with OpenForm<F> without its
// declaration in view does not compile. `standalone` is optional (without it the form gets a
// default Input).
template <Form F> struct FormIo;

// The Input of a form that takes nothing, and the Result of one that only tells whether the user
// went on (a result) or cancelled (none).
struct NoInput {
};
struct Done {
};
// The FormIo of a form that takes nothing and only tells whether the user went on:
//     template <> struct FormIo<Form::basesel> : GoesOnOrCancels {};
struct GoesOnOrCancels {
    using Input = NoInput;
    using Result = Done;
};

// One opening of a form, as the Forms implementations see it: the caller's input (empty when the
// form is opened by itself, e.g. by `nuvkirmo --open`) and the form's result (empty when it was
// closed without one, or is not there).
struct FormCall {
    std::any input;
    std::any result;
};

// The input a form is opened with: the caller's, else (opened by itself) its standalone input,
// else the default.
template <Form F> typename FormIo<F>::Input InputOf(AppContext &ctx, const FormCall &call)
{
    using Io = FormIo<F>;
    if (const auto *input = std::any_cast<typename Io::Input>(&call.input))
        return *input;
    if constexpr (requires { Io::standalone(ctx); })
        return Io::standalone(ctx);
    else
        return {};
}

// Opens forms. The desktop program opens dialogs from its form table; the headless commands
// answer on the console; tests record what was opened and play scripted results.
class Forms
{
public:
    virtual ~Forms() = default;
    // Opens the form and returns when it has closed; its result is in call.result. A form this
    // implementation does not have is not opened.
    virtual void open(AppContext &ctx, Form form, FormCall &call) = 0;
    // True when open() shows the form (menu entries of missing forms stay disabled).
    virtual bool has(Form form) const = 0;
    // The help viewer: the topic of a context number (0: the contents), and closing it when the
    // program ends. Nothing where there is no viewer.
    virtual void showHelp(AppContext &, int /*context*/) {}
    virtual void closeHelp() {}
};

// Has no form: the context's default, so that core code runs without a window.
class NoForms : public Forms
{
public:
    void open(AppContext &, Form, FormCall &) override {}
    bool has(Form) const override { return false; }
};

} // namespace nuv
