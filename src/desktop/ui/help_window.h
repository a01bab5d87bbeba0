#pragma once

#include <QDialog>

#include "platform/help_file.h"

class QTextBrowser;

namespace nuv
{

class TextList;

struct AppContext;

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
    TextList *m_list = nullptr;
    QTextBrowser *m_view = nullptr;
    int m_current = -1;
};

} // namespace nuv
