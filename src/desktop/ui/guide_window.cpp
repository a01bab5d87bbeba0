/*
 * Finds the Markdown user guide and shows it in a dialog. UserGuideCandidates gives two paths
 * relative to the program directory. FindUserGuide returns the first one that is a regular file,
 * or an empty string. GuideWindow shows a guide page in a text browser with back, contents and
 * close buttons, and deletes itself when closed.
 */
#include "desktop/ui/guide_window.h"

#include <QDir>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QPushButton>
#include <QTextBrowser>
#include <QTextDocument>
#include <QUrl>
#include <QVBoxLayout>

namespace nuv
{

QStringList UserGuideCandidates(const QString &programDir)
{
    const QDir dir(programDir);
    // The order sets precedence: a guide beside the program wins over the one in the shared data
    // directory above it.
    return {QDir::cleanPath(dir.filePath(QStringLiteral("guide/index.md"))),
            QDir::cleanPath(dir.filePath(QStringLiteral("../share/nuvkirmo/guide/index.md")))};
}

QString FindUserGuide(const QString &programDir)
{
    // A directory with that name is skipped; only a regular file counts.
    for (const QString &path : UserGuideCandidates(programDir))
        if (QFileInfo(path).isFile())
            return path;
    return {};
}

GuideWindow::GuideWindow(const QString &indexPath, QWidget *parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("guide"));
    setWindowTitle(QStringLiteral("NUV Kirmo 使い方ガイド"));
    // The window frees itself on close, so a caller must not use its pointer after that.
    setAttribute(Qt::WA_DeleteOnClose);
    m_view = new QTextBrowser(this);
    m_view->setObjectName(QStringLiteral("guideview"));
    // Pages of the guide open here; addresses on the net go to the desktop's browser.
    m_view->setOpenExternalLinks(true);
    // Loaded as Markdown; this first source is also where the contents button returns.
    m_view->setSource(QUrl::fromLocalFile(indexPath), QTextDocument::MarkdownResource);

    auto *back = new QPushButton(QStringLiteral("戻る(&B)"), this);
    back->setObjectName(QStringLiteral("swback"));
    auto *home = new QPushButton(QStringLiteral("目次(&T)"), this);
    home->setObjectName(QStringLiteral("swhome"));
    auto *close = new QPushButton(QStringLiteral("閉じる(&C)"), this);
    close->setObjectName(QStringLiteral("swclose"));
    // Back starts disabled and follows the browser's history from then on.
    back->setEnabled(false);
    connect(m_view, &QTextBrowser::backwardAvailable, back, &QPushButton::setEnabled);
    connect(back, &QPushButton::clicked, m_view, &QTextBrowser::backward);
    connect(home, &QPushButton::clicked, m_view, &QTextBrowser::home);
    connect(close, &QPushButton::clicked, this, &QDialog::close);

    auto *buttons = new QHBoxLayout;
    buttons->addWidget(back);
    buttons->addWidget(home);
    buttons->addStretch(1);
    buttons->addWidget(close);
    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_view, 1);
    lay->addLayout(buttons);
    resize(760, 600);
}

QString GuideWindow::currentPage() const
{
    // Empty when the current source is not a local file.
    return m_view->source().toLocalFile();
}

} // namespace nuv
