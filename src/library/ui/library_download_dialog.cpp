/*
 * Builds the dialog that lists the files of a library and downloads the chosen ones. The
 * constructor lays out the widgets, lets the model load, then fills the combo box and the list
 * from it. Only after that does it connect the combo box, so that the filling itself never calls
 * choose. Each library change goes through m_model.choose and then showFiles. The action button
 * hands the selected rows to m_model.download: when that returns true the dialog closes, and
 * otherwise the rows are selected again. exec never shows the dialog when the load failed.
 */
#include "library/ui/library_download_dialog.h"

#include <QComboBox>
#include <QFontDatabase>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"
#include "app/ui/text_list.h"
#include "library/ui/wait_pointer.h"

namespace nuv
{

// ---- libdownlist ----

LibdownlistDialog::LibdownlistDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::libdownlist, QStringLiteral("ライブラリー情報"), 3063),
      m_model(ctx)
{
    // WaitPointer pairs setOverrideCursor with restoreOverrideCursor, and Qt stacks override
    // cursors, so the model's hook must be called with false once for every call with true or the
    // wait cursor stays.
    m_model.busy = WaitPointer();
    auto *caption = new QLabel(QStringLiteral("ﾗｲﾌﾞﾗﾘｰ名"), this);
    caption->setObjectName(QStringLiteral("lblpoolname"));
    m_libraries = new QComboBox(this);
    m_libraries->setObjectName(QStringLiteral("cmbpool"));
    m_libraries->setMinimumContentsLength(12);
    m_files = new TextList(QStringLiteral("lstliblist"), false, this);
    // Several files can be chosen at once (Shift and Ctrl extend the selection), and all of them
    // go to a single download call.
    m_files->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The rows are columns of the service's list: with the desktop's own font (no font chosen)
    // they are shown in its fixed-pitch face, at the chosen size, so that the columns line up.
    const QString family = ctx.settings.fonttype.trimmed();
    // An empty setting, or "system" in any letter case, means the desktop font.
    if (family.isEmpty() || family.compare(QLatin1String("system"), Qt::CaseInsensitive) == 0) {
        QFont fixed = QFontDatabase::systemFont(QFontDatabase::FixedFont);
        fixed.setPointSizeF(SettingsFont(ctx.settings).pointSizeF());
        m_files->setFont(fixed);
        keepOwnFont(m_files);
        // The size is measured with the metrics of the face actually set on the list, so the shown
        // width matches the fixed-pitch rows.
        m_files->setShownSize(QFontMetrics(fixed), 96, 14);
    } else {
        // The list keeps the settings font, so its metrics give the size.
        m_files->setShownSize(settingsFontMetrics(), 96, 14);
    }

    auto *top = new QHBoxLayout;
    top->addWidget(caption);
    top->addWidget(m_libraries);
    top->addStretch(1);
    auto *lay = new QVBoxLayout(this);
    lay->addLayout(top);
    lay->addWidget(m_files, 1);
    lay->addLayout(
        buttonRow({{QStringLiteral("swok"), QStringLiteral("ASCII netに接続(&A)"), Role::Action,
                    [this] {
                        QList<int> chosen = m_files->selectedRows();
                        // True means the download is finished and the dialog closes; false keeps
                        // it open for another try.
                        const bool close = m_model.download(chosen);
                        if (close) {
                            accept();
                            return;
                        }
                        // The files that did not arrive stay chosen for another try.
                        m_files->clearSelection();
                        // Each row in chosen is selected again by its column-0 index.
                        for (const int r : chosen)
                            m_files->selectionModel()->select(m_files->model()->index(r, 0),
                                                              QItemSelectionModel::Select);
                    },
                    true},
                   {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                   {QStringLiteral("swhelp"), {}, Role::Help}}));

    // Kept for exec, which refuses to open the dialog after a failed load.
    m_loaded = m_model.load();
    m_libraries->addItems(m_model.libraries);
    m_libraries->setCurrentIndex(m_model.current);
    showFiles();
    connectGuarded(m_libraries, &QComboBox::currentIndexChanged, [this](int index) {
        m_model.choose(index);
        showFiles();
    });
}

void LibdownlistDialog::showFiles()
{
    m_files->setItems(m_model.items());
}

int LibdownlistDialog::exec()
{
    // A failed load returns Rejected at once, without showing the dialog.
    return m_loaded ? NuvDialog::exec() : int(QDialog::Rejected);
}

} // namespace nuv
