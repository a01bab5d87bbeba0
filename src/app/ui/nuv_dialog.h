#pragma once

#include <QDialog>
#include <QFont>
#include <QFontMetrics>

#include <functional>
#include <type_traits>
#include <utility>

#include "app/forms.h"

class QBoxLayout;
class QPushButton;

namespace nuv
{

struct AppContext;
struct AppSettings;

// The font of lists and text boxes from fonttype= and fontsize=. "system" (or empty) is the
// desktop's own font; a family this system lacks falls back to a Japanese-capable one, so that
// text never shows as boxes.
QFont SettingsFont(const AppSettings &settings);
// The font of labels, frames and buttons: the desktop's own, grown towards the settings size
// when that is larger (up to half as large again; see fitToScreen), so that a large setting does
// not leave them small beside the lists.
QFont ChromeFont(const AppSettings &settings);

// The shared placement of every window: opens at the remembered position, or centred when
// centerscreen is "on"; StoreWindowPlacement remembers a closing window's position.
void ApplyWindowPlacement(AppContext &ctx, QWidget *window);
void StoreWindowPlacement(AppContext &ctx, QWidget *window);

// Runs an action of a window's handler; an end of the program by its own rules (ProgramEnd)
// thrown inside is handed to the application instead of crossing Qt's event loop.
void RunGuarded(AppContext &ctx, const std::function<void()> &action);
// What happens then: the desktop quits; tests record the status. Default: close every window
// and exit the event loop with the status.
void SetProgramEndHandler(std::function<void(int status)> handler);
void HandleProgramEnd(int status);
// True while the default handling closes every window: a window closing then asks nothing.
bool ProgramEnding();

// One push button of a dialog: its control name, its caption and what a click does.
struct ButtonDef {
    enum class Role {
        Action, // runs the handler
        Accept, // runs the handler, if any, then closes the dialog accepted
        Reject, // runs the handler, if any, then closes the dialog rejected
        Help,   // opens help at the dialog's context number; caption "説明(&H)" unless given
    };
    QString objectName;
    QString caption;
    Role role = Role::Action;
    std::function<void()> handler = {};
    bool isDefault = false; // the button Enter presses
};

// Base of the program's modal dialogs: objectName = form name, placement on show, position
// stored on close (unless told not to), button rows from a table, handlers guarded against an
// end of the program, and the settings font on every list and text box.
class NuvDialog : public QDialog
{
    Q_OBJECT
public:
    using Role = ButtonDef::Role;

    NuvDialog(AppContext &ctx, QWidget *parent, Form form, const QString &caption, int helpContext);

    // junkaicmnt, basenoset and junkaisetting keep the shared position as it was.
    void setStoresPosition(bool on) { m_storePosition = on; }
    int helpContext() const { return m_helpContext; }

    // The dialog's push button with that control name; nullptr when there is none.
    QPushButton *button(const QString &objectName) const;

    // A widget that keeps its own font when the dialog puts the settings font on its lists and
    // text boxes (say, a box showing fixed-width text).
    static void keepOwnFont(QWidget *widget);

public Q_SLOTS:
    void showHelp();
    void done(int result) override;
    void setVisible(bool visible) override;

protected:
    // One push button wired by its role.
    QPushButton *makeButton(const ButtonDef &def);
    // The buttons in a row: a horizontal one stands at the right, a vertical one at the top.
    QBoxLayout *buttonRow(const QList<ButtonDef> &defs,
                          Qt::Orientation orientation = Qt::Horizontal);

    // Connects a signal to a handler that runs guarded (RunGuarded). The handler takes the
    // signal's arguments or none.
    template <typename Sender, typename Signal, typename Handler>
    QMetaObject::Connection connectGuarded(Sender *sender, Signal signal, Handler handler)
    {
        return connect(sender, signal, this, [this, handler](auto &&...args) {
            RunGuarded(m_ctx, [&] { callWithOrWithout(handler, args...); });
        });
    }
    // Outside the lambda above: clang would compile both branches of the choice inside it.
    template <typename Handler, typename... Args>
    static void callWithOrWithout(const Handler &handler, Args &&...args)
    {
        if constexpr (std::is_invocable_v<const Handler &, Args...>)
            handler(std::forward<Args>(args)...);
        else
            handler();
    }

    // The measures of the settings font, for sizing a list or box by characters before the font
    // is put on it at the first show.
    QFontMetrics settingsFontMetrics() const;

    AppContext &m_ctx;

private:
    // Sizes the window to its layout before it is first shown, within the screen.
    void fitToScreen();
    void applySettingsFont();

    int m_helpContext;
    bool m_storePosition = true;
    bool m_placed = false;
};

} // namespace nuv
