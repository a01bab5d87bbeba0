#pragma once

#include <QList>
#include <QStringList>
#include <QWidget>

#include "app/directory_rows.h"

class QComboBox;
class QFontMetrics;
class QLabel;
class QLineEdit;
class QListView;

namespace nuv
{

template <typename Row> class TableModel;
class TextList;

// The panes of every file and directory chooser: the file name box (filename), the files
// (Filesel) and their types (FILETYPECMB) on the left; the shown directory (DIRNAME), the
// directory tree down to it (Dirsel) and the drives (DRIVESEL) on the right. The panes only
// show and report; the dialog around them decides what a name, a pattern or a directory means.
class FileChooserPanes : public QWidget
{
    Q_OBJECT
public:
    struct Options {
        bool files = true;        // false: the directory side alone
        bool multiSelect = false; // several files can be selected at once
        QStringList types;        // the drop-down's patterns
    };

    // fm: the settings font, by which the lists are sized.
    FileChooserPanes(const QFontMetrics &fm, const Options &options, QWidget *parent = nullptr);

    QString fileName() const;
    void setFileName(const QString &name);
    // The drop-down's text, set without it reporting back.
    void setTypeText(const QString &pattern);

    void setFiles(const QStringList &names);
    QStringList files() const;
    QStringList selectedFiles() const; // in list order

    // Shows dir (absolute, clean) with its rows, the shown directory current.
    void showDirectory(const QString &dir, QList<DirRow> rows);
    const QList<DirRow> &directoryRows() const;

Q_SIGNALS:
    // A double click on a file; the name box already holds it.
    void fileActivated(const QString &name);
    // A pattern picked from the drop-down; the name box already holds it.
    void patternChosen(const QString &pattern);
    // A row of the directory list or a drive.
    void directoryChosen(const QString &path);

private:
    QLineEdit *m_fileName = nullptr;
    TextList *m_files = nullptr;
    QComboBox *m_types = nullptr;
    QLabel *m_dirName = nullptr;
    QListView *m_dirs = nullptr;
    TableModel<DirRow> *m_dirModel = nullptr;
    QComboBox *m_drives = nullptr;
};

} // namespace nuv
