#pragma once

#include "app/directory_rows.h"
#include "app/ui/nuv_dialog.h"
#include "desktop/directory_choice.h"

class QLabel;
class QLineEdit;
class QPushButton;

namespace nuv
{

class FileChooserPanes;

// One member of the chooser family (hidedirsel, logdirsel, maildirsel, downloaddirsel,
// filesellect, dirsellect, nuvdirsel, hidedirsel2) on the choosers' panes. It opens in the
// chooser's start directory, else the process's current directory.
class ChooserDialog : public NuvDialog
{
    Q_OBJECT
public:
    ChooserDialog(AppContext &ctx, Form kind, QWidget *parent = nullptr)
        : ChooserDialog(ctx, kind, FilePatterns{}, parent)
    {
    }
    // filesellect's drop-down offers the given patterns.
    ChooserDialog(AppContext &ctx, Form kind, const FilePatterns &files, QWidget *parent = nullptr);

    Form kind() const { return m_kind; }
    QString directory() const { return m_dir; }
    void setDirectory(const QString &dir);
    QString pattern() const { return m_pattern; }
    void setPattern(const QString &pattern);
    QStringList shownFiles() const;
    const QList<DirRow> &directoryRows() const;
    // What the chooser closed with (see ChooserStep); empty until then.
    QStringList chosen() const { return m_chosen; }

public Q_SLOTS:
    void acceptChoice(); // "決定(&U)"
    void fileDoubleClicked(const QString &name);

private:
    void refreshFiles();
    void acceptChosen(bool doubleClick);

    Form m_kind;
    ChooserSpec m_spec;
    QString m_dir;
    QString m_pattern;
    QStringList m_chosen;
    FileChooserPanes *m_panes = nullptr;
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
