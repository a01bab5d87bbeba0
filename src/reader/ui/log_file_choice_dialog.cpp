/*
 * The FILESELG log file chooser, built on FileChooserPanes, with a LogFileChoice model that holds
 * the directory, the pattern and the file name. Pane signals update the model and redraw the
 * directory or file lists. 決定 and 連続表示 both go through decide, which hands the typed name to the
 * model and closes the window only when the model reports done.
 */
#include "reader/ui/log_file_choice_dialog.h"

#include <QHBoxLayout>
#include <QPushButton>

#include "app/app_context.h"
#include "app/ui/file_chooser_panes.h"

namespace nuv
{

// ---- FILESELG ----

FileselgDialog::FileselgDialog(AppContext &ctx, NoInput, QWidget *parent)
    : NuvDialog(ctx, parent, Form::FILESELG, QStringLiteral("ログファイルの指定"), 3055),
      m_model(ctx)
{
    m_panes = new FileChooserPanes(settingsFontMetrics(), {true, false, m_model.types}, this);
    // Activating a file acts like 決定.
    connectGuarded(m_panes, &FileChooserPanes::fileActivated, [this] { decide(false); });
    connectGuarded(m_panes, &FileChooserPanes::patternChosen, [this](const QString &pattern) {
        m_model.pattern = pattern;
        showFiles();
    });
    connectGuarded(m_panes, &FileChooserPanes::directoryChosen, [this](const QString &dir) {
        m_model.setDirectory(dir);
        showDirectory();
    });
    auto *lay = new QHBoxLayout(this);
    lay->addWidget(m_panes, 1);
    lay->addLayout(buttonRow({{QStringLiteral("SWOK"), QStringLiteral("決定(&U)"), Role::Action,
                               [this] { decide(false); }, true},
                              {QStringLiteral("swren"), QStringLiteral("連続表示(&V)"),
                               Role::Action, [this] { decide(true); }},
                              {QStringLiteral("SWCAN"), QStringLiteral("取消(&C)"), Role::Reject},
                              {QStringLiteral("SWHELP"), {}, Role::Help}},
                             Qt::Vertical));

    m_panes->setTypeText(m_model.pattern);
    m_panes->setFileName(m_model.fileName);
    showDirectory();
}

void FileselgDialog::showDirectory()
{
    // Every directory change also redraws the file list, since the files depend on the directory.
    m_panes->showDirectory(m_model.directory, m_model.directoryRows());
    showFiles();
}

void FileselgDialog::showFiles()
{
    m_panes->setFiles(m_model.files());
}

void FileselgDialog::decide(bool continuous)
{
    m_model.fileName = m_panes->fileName();
    const bool done = m_model.decide(continuous);
    // The model may rewrite the name, so it is shown back before the window closes or stays open.
    m_panes->setFileName(m_model.fileName);
    if (done) {
        accept();
        return;
    }
    // Not done: the window stays open and its file list is shown again from the model.
    showFiles();
}

void FileselgDialog::reject()
{
    m_model.cancel();
    NuvDialog::reject();
}

} // namespace nuv
