#pragma once

#include "desktop/directory_choice.h"
#include "app/ui/nuv_dialog.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QListWidget;
class QListWidgetItem;
class QPushButton;

namespace nuv
{

// One member of the chooser family (hidedirsel, logdirsel, maildirsel, downloaddirsel,
// filesellect, dirsellect, nuvdirsel, hidedirsel2): drive, directory and file lists, a file
// name box and a pattern box. It opens in the process's current directory.
class ChooserDialog : public NuvDialog
{
    Q_OBJECT
public:
    ChooserDialog(AppContext &ctx, ChooserKind kind, QWidget *parent = nullptr);

    ChooserKind kind() const { return m_kind; }
    QString directory() const { return m_dir; }
    void setDirectory(const QString &dir);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);
    QStringList shownFiles() const;

public Q_SLOTS:
    void acceptChoice(); // "決定(&U)"
    void fileDoubleClicked(const QString &name);

private:
    void refreshFiles();
    void accept(bool doubleClick);

    ChooserKind m_kind;
    ChooserSpec m_spec;
    QString m_dir;
    QString m_pattern;
    QComboBox *m_drives = nullptr;
    QListWidget *m_dirs = nullptr;
    QLabel *m_dirName = nullptr;
    QListWidget *m_files = nullptr;
    QLineEdit *m_fileName = nullptr;
    QComboBox *m_types = nullptr;
};


// dirset "ディレクトリの指定": the five working directories, their validity and their agreement
// with the terminal's settings, a chooser for each.
class DirsetDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit DirsetDialog(AppContext &ctx, QWidget *parent = nullptr);

    // Shows the settings again and runs the validity check.
    void refresh();

private:
    void choose(int row);

    QLineEdit *m_text[5] = {};
    QLabel *m_label[5] = {};
    QPushButton *m_button[5] = {};
    QPushButton *m_end = nullptr;
};

} // namespace nuv
