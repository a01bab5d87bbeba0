/*
 * Shows the topics of a help file in a splitter that holds a topic list and a text browser, and
 * keeps the two in step. showContext is the way in: it reloads the file when HelpFilePath gives a
 * new path or no topics are loaded, rebuilds the list with the contents row first, and then passes
 * to showTopic and places and raises the window. showTopic draws the page and selects the matching
 * row with the list's signals blocked, so the row-change handler does not call it again. List
 * clicks and help: links lead back into showTopic and showContext.
 */
#include "desktop/ui/help_window.h"

#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QSplitter>
#include <QTextBrowser>
#include <QUrl>

#include "app/app_context.h"
#include "app/ui/nuv_dialog.h"
#include "app/ui/text_list.h"
#include "desktop/startup.h"

namespace nuv
{

HelpWindow::HelpWindow(AppContext &ctx, QWidget *parent) : QDialog(parent), m_ctx(ctx)
{
    setObjectName(QStringLiteral("nuvhelp"));
    setWindowTitle(QStringLiteral("NUV Kirmoのヘルプ"));
    setWindowFlag(Qt::WindowContextHelpButtonHint, false);
    // Usable while a modal dialog is open, as the old help program beside it was.
    setWindowModality(Qt::ApplicationModal);
    auto *split = new QSplitter(this);
    m_list = new TextList(QStringLiteral("helptopics"), false, split);
    m_view = new QTextBrowser(split);
    m_view->setObjectName(QStringLiteral("helptext"));
    // Links are not followed by the browser itself; only help: links are acted on in the handler
    // below, and links with any other scheme do nothing.
    m_view->setOpenLinks(false);
    split->setStretchFactor(1, 1);
    split->setSizes({250, 510});
    auto *lay = new QHBoxLayout(this);
    lay->setContentsMargins(4, 4, 4, 4);
    lay->addWidget(split);
    resize(780, 520);
    // Row 0 is the contents; topics follow.
    connect(m_list->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex &current) {
                // Row n above 0 maps to topic n-1, so row 3 shows the third topic; a row of -1 (no
                // current row) or one past the end is ignored.
                const int row = current.row();
                if (row == 0)
                    showTopic(0);
                else if (row > 0 && row <= m_file.topics().size())
                    showTopic(m_file.topics().at(row - 1).context);
            });
    connect(m_view, &QTextBrowser::anchorClicked, this, [this](const QUrl &url) {
        // For a link such as help:120 the path is "120", which shows context 120; a path that is
        // not a number gives 0, which shows the contents.
        if (url.scheme() == QLatin1String("help"))
            showContext(url.path().toInt());
    });
}

QString HelpWindow::currentHtml() const
{
    return m_view->toHtml();
}

void HelpWindow::showContext(int context)
{
    const QString path = HelpFilePath(m_ctx);
    if (path != m_loadedPath || m_file.topics().isEmpty()) {
        m_file.load(path);
        m_loadedPath = path;
        QStringList rows{QStringLiteral("目次")};
        for (const HelpTopic &t : m_file.topics())
            rows << t.title;
        // Without the block, filling the list would move the current row and call showTopic for a
        // row of the new list before the wanted topic is chosen.
        const QSignalBlocker block(m_list->selectionModel());
        m_list->setItems(rows);
    }
    showTopic(context);
    ApplyWindowPlacement(m_ctx, this);
    show();
    raise();
    activateWindow();
}

void HelpWindow::showTopic(int context)
{
    m_current = context;
    // Set before setHtml, because the default style sheet only affects HTML parsed after it is
    // set.
    m_view->document()->setDefaultStyleSheet(m_file.style());
    int row = 0;
    if (context == 0) {
        m_view->setHtml(m_file.contentsHtml());
    } else if (const HelpTopic *t = m_file.find(context)) {
        m_view->setHtml(t->html);
        // The topic's offset from the start of topics(), plus one for the contents row: the topic
        // at index 2 selects row 3.
        row = static_cast<int>(t - m_file.topics().constData()) + 1;
    } else {
        // An unknown context shows a notice followed by the contents, and the contents row stays
        // selected.
        m_view->setHtml(
            QStringLiteral("<p>このトピック（%1）はヘルプファイルにありません。</p>").arg(context) +
            m_file.contentsHtml());
    }
    const QSignalBlocker block(m_list->selectionModel());
    m_list->selectRow(row);
}

} // namespace nuv
