/*
 * Builds the dialog for picking a library and reading its fetched information before a file list
 * request. The combo box and the text only show what m_model loaded. Typed characters are kept out
 * of both: the text is read-only, and an event filter is installed on the combo box. The combo box
 * handler, connected only after filling, calls m_model.choose and shows the new information. OK
 * accepts only when m_model.ok() agrees, and exec refuses to open after a failed load.
 */
#include "library/ui/library_selection_dialog.h"

#include <algorithm>

#include <QComboBox>
#include <QKeyEvent>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "app/app_context.h"

namespace nuv
{

namespace
{

// Swallows typed characters (the list and the text only show what was fetched); keys that move
// or leave the focus still work.
class TypedKeysDiscarded : public QObject
{
public:
    using QObject::QObject;

protected:
    // Consumes a key press whose text starts with a printable character. For example, "a" is
    // consumed, while Tab (text "\t", not printable) and the arrow keys (empty text) pass on to
    // the widget.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress) {
            const QString text = static_cast<QKeyEvent *>(event)->text();
            if (!text.isEmpty() && text.front().isPrint())
                return true;
        }
        return QObject::eventFilter(watched, event);
    }
};

} // namespace

// ---- frmlibsel ----

FrmlibselDialog::FrmlibselDialog(AppContext &ctx, QWidget *parent)
    : NuvDialog(ctx, parent, Form::frmlibsel, QStringLiteral("ライブラリーの指定"), 17003),
      m_model(ctx)
{
    m_libraries = new QComboBox(this);
    m_libraries->setObjectName(QStringLiteral("cmblibraly"));
    m_libraries->setMinimumContentsLength(12);
    m_text = new QPlainTextEdit(this);
    m_text->setObjectName(QStringLiteral("txtlib"));
    m_text->setReadOnly(true); // typed keys are discarded
    m_text->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The filter is parented to the combo box and goes with it. Without it, typing in a
    // non-editable combo box would jump to a matching item.
    m_libraries->installEventFilter(new TypedKeysDiscarded(m_libraries));
    const QFontMetrics fm = settingsFontMetrics();
    // Room for a line of the service's text, but never more than a 1024x768 screen leaves.
    m_text->setMinimumSize(std::min(fm.horizontalAdvance(QLatin1Char('x')) * 64, 760),
                           std::min(fm.lineSpacing() * 12, 440));

    auto *lay = new QVBoxLayout(this);
    lay->addWidget(m_libraries);
    lay->addWidget(m_text, 1);
    lay->addLayout(buttonRow({{QStringLiteral("swok"), QStringLiteral("決定(&S)"), Role::Action,
                               [this] {
                                   if (m_model.ok())
                                       accept();
                               },
                               true},
                              {QStringLiteral("swcan"), QStringLiteral("取消(&C)"), Role::Reject},
                              {QStringLiteral("swhelp"), {}, Role::Help}}));

    // Kept for exec; the widgets are filled from the model whether or not the load succeeded.
    m_loaded = m_model.load();
    m_libraries->addItems(m_model.libraries);
    m_libraries->setCurrentIndex(m_model.current);
    m_text->setPlainText(m_model.information);
    // Connected after setCurrentIndex, so the initial choice does not call choose a second time.
    connectGuarded(m_libraries, &QComboBox::currentIndexChanged, [this](int index) {
        m_model.choose(index);
        m_text->setPlainText(m_model.information);
    });
}

int FrmlibselDialog::exec()
{
    // After a failed load the dialog is never shown and the caller gets Rejected.
    return m_loaded ? NuvDialog::exec() : int(QDialog::Rejected);
}

} // namespace nuv
