#pragma once

#include <QDialog>
#include <QString>
#include <QStringList>

class QTextBrowser;

namespace nuv
{

// Where the user guide's entry page may be, in the order looked at: beside the program (a
// build folder) and in the installed documentation.
QStringList UserGuideCandidates(const QString &programDir);
// The first candidate that exists; empty text when none does.
QString FindUserGuide(const QString &programDir);

// The user guide (Markdown pages with pictures) in a window of its own that stays open beside
// the program's dialogs; its links move between the pages.
class GuideWindow : public QDialog
{
    Q_OBJECT
public:
    GuideWindow(const QString &indexPath, QWidget *parent = nullptr);
    QString currentPage() const;

private:
    QTextBrowser *m_view = nullptr;
};

} // namespace nuv
