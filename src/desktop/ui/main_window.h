#pragma once

#include <QHash>
#include <QLabel>
#include <QMainWindow>
#include <QPointer>

#include <functional>

#include "app/forms.h"

class QAction;
class QFrame;

namespace nuv
{

class FrmreadingDialog;

struct AppContext;

// One toolbar picture button (Image1 ... Image7) with its frame of two light and two dark
// lines: pressed, the light lines darken, the dark ones hide and the picture moves down.
class ToolImage : public QLabel
{
    Q_OBJECT
public:
    ToolImage(int index, QWidget *parent);
    void setFrameLines(QFrame *lightTop, QFrame *lightLeft, QFrame *darkBottom, QFrame *darkRight);
    void setRestingPos(QPoint p)
    {
        m_rest = p;
        move(p);
    }
    QPoint restingPos() const { return m_rest; }
    void setStatusText(const QString &text) { m_status = text; }
    bool isPressedLook() const { return m_pressed; }
    bool isAvailable() const { return m_available; }
    void setAvailable(bool on);

Q_SIGNALS:
    void clicked();
    void hovered(const QString &statusText);

protected:
    void mousePressEvent(QMouseEvent *e) override;
    void mouseReleaseEvent(QMouseEvent *e) override;
    void mouseMoveEvent(QMouseEvent *e) override;

private:
    void showPressed(bool pressed);

    int m_index;
    QPoint m_rest;
    QString m_status;
    QFrame *m_light[2] = {};
    QFrame *m_dark[2] = {};
    bool m_pressed = false;
    bool m_available = true;
};

// The main window NUV_KIRMO: the toolbar, the unsent-items counter, the status line and the
// menus. Each menu entry and toolbar picture runs a flow of the core or opens a form; an entry
// stays disabled while a form it needs is missing from the program's forms.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    explicit MainWindow(AppContext &ctx, QWidget *parent = nullptr);

    // Opens a form, then refreshes the unsent counter.
    void openForm(Form form);
    // Enables the entries and pictures whose forms are all there (again after the forms changed).
    void updateEntries();

    // A menu entry by its objectName ("mnuDirSet"); nullptr when there is none.
    QAction *entry(const QString &objectName) const;
    ToolImage *image(int index) const { return m_images.value(index); }

    void refreshCount();
    void setVisible(bool visible) override;

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    void placeWindow();

    // What a menu entry or picture runs, and the forms it needs; no run: not built yet.
    struct Command {
        QList<Form> needs;
        std::function<void(AppContext &)> run;
        // What the writer lock names while the command runs; empty for one that only reads.
        QString writer = {};
        // A terminal session that files what it brought: the reading window may follow it.
        bool patrol = false;
    };
    struct EntryDef {
        QAction *action;
        Command command;
    };

    QAction *addEntry(QMenu *menu, const QString &objectName, const QString &caption,
                      const QKeySequence &shortcut, Command command);
    static Command formCommand(Form form);
    static QString writerName(const QString &caption);
    bool available(const Command &c) const;
    void run(const Command &c);
    void buildToolbar(QWidget *central);
    void buildMenus();
    // 説明-使い方ガイド: the guide's window, opened once and raised after that.
    void showGuide();
    // 参照-スレッドで読む: the reading window beside this one (not modal), opened once and raised
    // after that.
    void showReadingWindow();

    AppContext &m_ctx;
    QList<EntryDef> m_entries;
    Command m_imageCommands[10];
    QHash<int, ToolImage *> m_images;
    QWidget *m_toolpict = nullptr;
    QLabel *m_lblcount = nullptr;
    QLabel *m_lblstatus = nullptr;
    bool m_closing = false;
    bool m_placed = false;
    QPointer<QWidget> m_guide;
    QPointer<FrmreadingDialog> m_reading;
};

} // namespace nuv
