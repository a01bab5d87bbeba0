#pragma once

#include <QDialog>

#include "platform/help_file.h"

class QTextBrowser;
class QListWidget;

namespace nuv
{

struct AppContext;

// Opens the help file at a context number (0: the contents). Every dialog's "説明(&H)" button
// calls this; it does nothing when no help viewer is installed (headless runs).
void ShowHelp(AppContext &ctx, int context);

// The help viewer: one window that shows a topic of nuvkirmo.hlp from the program directory,
// with the list of topics beside it. It stays open beside the program's dialogs and is closed
// when the program ends.
class HelpWindow : public QDialog
{
    Q_OBJECT
public:
    explicit HelpWindow(AppContext &ctx, QWidget *parent = nullptr);

    // Loads the help file again when it changed, then shows the topic.
    void showContext(int context);
    int currentContext() const { return m_current; }
    QString currentHtml() const;

private:
    void showTopic(int context);

    AppContext &m_ctx;
    HelpFile m_file;
    QString m_loadedPath;
    QListWidget *m_list = nullptr;
    QTextBrowser *m_view = nullptr;
    int m_current = -1;
};

// Installs the viewer into the context (ctx.showHelp, ctx.closeHelp). The viewer lives as long
// as the returned object.
class HelpViewer
{
public:
    explicit HelpViewer(AppContext &ctx);
    ~HelpViewer();
    HelpWindow *window() const { return m_window; }

private:
    AppContext &m_ctx;
    HelpWindow *m_window = nullptr;
};

} // namespace nuv
