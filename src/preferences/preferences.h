#pragma once

#include <QString>
#include <QStringList>

#include <array>

#include "app/app_settings.h"

namespace nuv
{

struct AppContext;

// The entry of the log dialog's lists that stands for an empty setting.
inline const QString kNoneItem = QStringLiteral("(なし)");

// envirnmentfrm "ログ動作環境" without its widgets: how forum logs are split (which of the four
// header lines are checked, with what they begin and what they hold), how long a log display
// may be, the memory mode and its response limits, the editor for long logs.
class LogPreferences
{
public:
    explicit LogPreferences(AppContext &ctx);

    // The lists, by their control names: line1left ... line4left, and line1str1 ... line4str4
    // (in the settings' order: line1str1, line1str2, line2str1, line2str2, line3str1,
    // line3str2, line4str1 ... line4str4).
    static QStringList leftItems(int line);    // line 0..3
    static QStringList stringItems(int index); // index 0..9
    static QString stringListName(int index);  // "line1str1" ...
    static constexpr int kStringLists = 10;

    // Fills every value from the settings.
    void load();

    std::array<bool, 4> lineCheck{};           // line1check ... line4check
    std::array<QString, 4> left;               // the item shown ("(なし)" for empty)
    std::array<QString, kStringLists> strings; // the item shown
    bool memory = false;                       // chkmemory
    bool editorOnOverflow = false;             // loghardcheck
    QString editor;                            // lbleditor
    QString maxLength;                         // logline, as typed
    int resCount = 1;                          // scrrescnt
    int windowsPriority = 0;                   // winprtyScroll

    int resCountMaximum() const { return memory ? 32767 : 2048; }
    bool editorEnabled() const { return editorOnOverflow; } // sweditor
    QString resCountLabel() const;                          // lblrescount
    QString windowsPriorityLabel() const;                   // winprtycnt: "N / 100"

    // chkmemory: the slider's value goes to the limit of the mode left, the other mode's limit
    // is shown.
    void setMemory(bool on);
    // loghardcheck: on asks for an editor when none is set; off forgets it.
    void setEditorOnOverflow(bool on);
    // sweditor "Editor指定(&E)".
    void chooseEditor();
    // winprtyScroll: stored at once.
    void setWindowsPriority(int value);
    // swfirstsetting "初期化(&I)": the first-run values of the header checks, the display
    // limits, the font size and the response limits, at once.
    void firstSettings();

    // swenvok "決定(&U)": checks, stores, saves. False (the dialog stays) on a refusal.
    bool confirm();
    // swenvcan "取消(&C)": the settings as they were when the dialog opened.
    void cancel();

private:
    bool chooseFile();

    AppContext &m_ctx;
    AppSettings m_opened;
    int m_lowLimit = 1;
    int m_highLimit = 1;
};

// editenvironment "発言動作環境": the header (salutations and honorifics), the footers, the
// reflow width and the other posting options.
class PostPreferences
{
public:
    explicit PostPreferences(AppContext &ctx);

    static QStringList responseSalutations(); // cmbheadres
    static QStringList mailSalutations();     // cmbheadmail
    static QString salutationItem(const QString &stored);
    static QString storedSalutation(const QString &item);

    void load();

    bool deleteFiles = false; // editorchk
    bool header = false;      // chkhead
    QString responseSalutation;
    QString mailSalutation;
    std::array<bool, 4> busters{}; // chknuvb, chknuvc, chknuvs, chknuvk
    bool footer = false;           // chkfoot
    enum FooterKind { Base, Response, Mail };
    FooterKind footerShown = Base; // optbase, optres, optmail
    QString footerText;            // txtfootbase: the footer shown, as edited
    bool reflow = false;           // chkseikei
    int width = 60;                // hsseikei
    bool advertise = false;        // chknuvadv

    // chknuvb ... chknuvk can be changed.
    bool bustersEnabled() const;
    // optbase / optres / optmail: the edited text goes to the footer shown, the chosen one is
    // shown.
    void showFooter(FooterKind kind);
    // hsseikei: stored at once.
    void setWidth(int value);
    // chknuvadv: a thank-you when ticked.
    void setAdvertise(bool on);

    // swenvupd "登録(&U)". False (the dialog stays, nothing stored) when a footer holds a
    // character the code page lacks and the user goes back to change it.
    bool confirm();
    void cancel();

private:
    QString &footerOf(FooterKind kind);

    AppContext &m_ctx;
    AppSettings m_opened;
    std::array<QString, 3> m_footers;
};

// systemenvironment "システム動作環境": the font of lists and text boxes, and where windows open.
class SystemPreferences
{
public:
    // `families`: the fonts the screen offers, in its order; `inUse`: the family the lists show
    // now, shown when the stored font is none of them ("system").
    SystemPreferences(AppContext &ctx, QStringList families, const QString &inUse = {});

    static QStringList sizeItems(); // " 8", " 10" ... " 64"
    static const QString kSample;
    static const QString kWideSample; // after a change of font

    QStringList families;
    int familyIndex = 0;
    int sizeIndex = 0;
    bool centered = false; // optmiddlewindows, else optpastwindows
    QString sample;

    void chooseFamily(int index);
    void chooseSize(int index);

    // swok "登録(&S)".
    void confirm();

private:
    AppContext &m_ctx;
    // What was shown at the start; a stored font or size that the lists do not hold is kept
    // unless the user picks another.
    int m_openedFamily = 0;
    int m_openedSize = 0;
    bool m_familyListed = false;
    bool m_sizeListed = false;
};

} // namespace nuv
