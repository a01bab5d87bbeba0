#pragma once

#include <QHash>
#include <QLabel>
#include <QMainWindow>

#include <functional>

class QAction;
class QFrame;

namespace nuv
{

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
// menus. Entries whose dialogs come from other parts of the program are connected with
// setDialog(); until all the dialogs an entry needs are connected it stays disabled.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    using Opener = std::function<void(QWidget *parent)>;

    explicit MainWindow(AppContext &ctx, QWidget *parent = nullptr);

    // Connects a dialog or reading flow by its name ("frmlibsel", "ShowLatestLog", "patrol",
    // ...); see dialogNames() for every name the window asks for.
    void setDialog(const QString &name, Opener opener);
    static QStringList dialogNames();
    // The opener connected under a name; empty when none is.
    Opener opener(const QString &name) const { return m_dialogs.value(name); }
    // Opens a connected dialog or flow by its name, then refreshes the unsent counter.
    void open(const QString &name);

    // A menu entry by its objectName ("mnuDirSet"); nullptr when there is none.
    QAction *entry(const QString &objectName) const;
    ToolImage *image(int index) const { return m_images.value(index); }

    void refreshCount();
    void placeWindow();

protected:
    bool event(QEvent *e) override;
    void closeEvent(QCloseEvent *e) override;
    bool eventFilter(QObject *watched, QEvent *e) override;

private:
    struct EntryDef {
        QAction *action;
        QStringList needs; // dialogs that must be connected
    };

    QAction *addEntry(QMenu *menu, const QString &objectName, const QString &caption,
                      const QKeySequence &shortcut, const QStringList &needs,
                      std::function<void()> run);
    void buildToolbar(QWidget *central);
    void buildMenus();
    void updateEntries();
    bool has(const QString &name) const { return m_dialogs.contains(name); }
    void runImage(int index);

    // Flows of this window.
    void latestResultsLoop();
    void unreadNotes();
    void mailChain();
    void infoChain();
    void mailCompose();
    void baseNoteLoop();
    void readingChain(const QString &flow, bool menuVariant);
    void logFileChain();
    void connectChain();
    void productInfo();

    AppContext &m_ctx;
    QHash<QString, Opener> m_dialogs;
    QList<EntryDef> m_entries;
    QHash<int, ToolImage *> m_images;
    QWidget *m_toolpict = nullptr;
    QLabel *m_lblcount = nullptr;
    QLabel *m_lblstatus = nullptr;
    bool m_closing = false;
};

} // namespace nuv
