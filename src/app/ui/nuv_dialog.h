#pragma once

#include <QDialog>
#include <QFont>

#include <functional>
#include <initializer_list>

class QPushButton;

namespace nuv
{

struct AppContext;
struct AppSettings;

// The font of lists and text boxes from fonttype= and fontsize=. "system" (or empty) is the
// desktop's own font; a family this system lacks falls back to a Japanese-capable one, so that
// text never shows as boxes.
QFont SettingsFont(const AppSettings &settings);
void ApplySettingsFont(const AppSettings &settings, std::initializer_list<QWidget *> widgets);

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

// Base of the program's modal dialogs: objectName = form name, placement on show, position
// stored on close (unless told not to), a "説明(&H)" button that opens help at the dialog's
// context number.
class NuvDialog : public QDialog
{
    Q_OBJECT
public:
    NuvDialog(AppContext &ctx, QWidget *parent, const QString &formName, const QString &caption,
              int helpContext);

    // junkaicmnt, basenoset and junkaisetting keep the shared position as it was.
    void setStoresPosition(bool on) { m_storePosition = on; }
    int helpContext() const { return m_helpContext; }

    // A "説明(&H)" push button wired to showHelp().
    QPushButton *makeHelpButton(const QString &objectName);
    // A push button with objectName and caption.
    QPushButton *makeButton(const QString &objectName, const QString &caption);

public Q_SLOTS:
    void showHelp();
    void done(int result) override;

protected:
    void showEvent(QShowEvent *event) override;

    AppContext &m_ctx;

private:
    int m_helpContext;
    bool m_storePosition = true;
    bool m_placed = false;
};

} // namespace nuv
