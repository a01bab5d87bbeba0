#pragma once

#include <QList>
#include <QString>

#include <optional>

namespace nuv
{

struct AppContext;

// Every form of the program, named as the form is named. A form is opened through the one
// Forms interface below; its results come back in the context's shared values.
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
    X(junkaisleep) X(scheduleshow)                                                                 \
    /* reading */                                                                                  \
    X(frmnewrept) X(FRMSET) X(FRMSET2) X(hypernotes) X(basesel) X(loghistory) X(frmhistory)        \
    X(titlesel) X(responsesel) X(cmntnote) X(cmntshow) X(cmntnt2) X(FILESELG) X(frmlogshow)        \
    X(frmupdate) X(oldversion)                                                                     \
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

// Opens forms. The desktop program opens dialogs from its form table; the headless commands
// answer on the console; tests record what was opened and play scripted results.
class Forms
{
public:
    virtual ~Forms() = default;
    // Opens the form and returns when it has closed; its results are in ctx's shared values.
    // A form this implementation does not have is not opened.
    virtual void open(AppContext &ctx, Form form) = 0;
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
    void open(AppContext &, Form) override {}
    bool has(Form) const override { return false; }
};

} // namespace nuv
