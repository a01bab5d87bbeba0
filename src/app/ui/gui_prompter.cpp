/*
 * GuiPrompter answers message and input requests with modal QMessageBox and QInputDialog boxes,
 * owned by the active modal widget or else the active window. Called from a worker thread, each
 * method runs itself again on the application's thread through a blocking queued call, so the job
 * waits there for the answer. Message buttons come from a table per Buttons value that pairs each
 * answer with its caption and role. The clicked button is mapped back to its answer by position,
 * and a box closed with none of them clicked gives NegativeAnswer(buttons).
 */
#include "app/ui/gui_prompter.h"

#include <QApplication>
#include <QInputDialog>
#include <QMessageBox>
#include <QPushButton>
#include <QThread>

namespace nuv
{

namespace
{

// Messages separate their lines with CR, LF or CR LF.
QString DisplayText(QString text)
{
    // CR LF must go first: done after the lone-CR step, "a\r\nb" would become "a\n\nb" rather than
    // "a\nb".
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
    return text;
}

// A long job runs on a worker thread (RunOffWindowThread) and asks its questions from there:
// the box is shown on the window's thread, and the job waits for the answer.
bool OffWindowThread()
{
    const QCoreApplication *app = QCoreApplication::instance();
    // Without an application this is false, so the box is built right on the calling thread.
    return app && QThread::currentThread() != app->thread();
}

template <typename F> auto OnWindowThread(F f) -> decltype(f())
{
    // The lambda assigns into this local, so the result type must be default-constructible.
    decltype(f()) result{};
    // The blocking queued call holds the calling thread until the lambda has run, which keeps the
    // by-reference captures alive. On the application's own thread it would deadlock, which is why
    // callers check OffWindowThread first.
    QMetaObject::invokeMethod(
        QCoreApplication::instance(), [&] { result = f(); }, Qt::BlockingQueuedConnection);
    return result;
}

QWidget *OwnerWindow()
{
    if (QWidget *w = QApplication::activeModalWidget())
        return w;
    return QApplication::activeWindow();
}

} // namespace

Answer GuiPrompter::message(const QString &text, Icon icon, Buttons buttons, const QString &title)
{
    if (OffWindowThread())
        return OnWindowThread([&] { return message(text, icon, buttons, title); });
    QMessageBox box(OwnerWindow());
    box.setObjectName(QStringLiteral("nuvmessage"));
    box.setWindowTitle(title);
    box.setText(DisplayText(text));
    switch (icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Exclamation:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    }
    struct B {
        Answer answer;
        const char16_t *label;
        QMessageBox::ButtonRole role;
    };
    QList<B> list;
    switch (buttons) {
    case Buttons::Ok:
        list = {{Answer::Ok, u"OK", QMessageBox::AcceptRole}};
        break;
    case Buttons::OkCancel:
        list = {{Answer::Ok, u"OK", QMessageBox::AcceptRole},
                {Answer::Cancel, u"キャンセル", QMessageBox::RejectRole}};
        break;
    case Buttons::YesNo:
        list = {{Answer::Yes, u"はい(&Y)", QMessageBox::YesRole},
                {Answer::No, u"いいえ(&N)", QMessageBox::NoRole}};
        break;
    case Buttons::YesNoCancel:
        list = {{Answer::Yes, u"はい(&Y)", QMessageBox::YesRole},
                {Answer::No, u"いいえ(&N)", QMessageBox::NoRole},
                {Answer::Cancel, u"キャンセル", QMessageBox::RejectRole}};
        break;
    case Buttons::RetryCancel:
        list = {{Answer::Retry, u"再試行(&R)", QMessageBox::AcceptRole},
                {Answer::Cancel, u"キャンセル", QMessageBox::RejectRole}};
        break;
    case Buttons::AbortRetryIgnore:
        list = {{Answer::Abort, u"中止(&A)", QMessageBox::RejectRole},
                {Answer::Retry, u"再試行(&R)", QMessageBox::AcceptRole},
                {Answer::Ignore, u"無視(&I)", QMessageBox::AcceptRole}};
        break;
    }
    QList<QPushButton *> pushed;
    for (const B &b : list)
        pushed << box.addButton(QString::fromUtf16(b.label), b.role);
    // Enter picks the first button of the table, e.g. 中止(&A) for AbortRetryIgnore.
    box.setDefaultButton(pushed.first());
    // With a single button, Escape also answers it: Buttons::Ok gives Answer::Ok either way.
    if (list.size() == 1)
        box.setEscapeButton(pushed.first());
    box.exec();
    // pushed[i] was made from list[i], so the matching index gives the answer.
    for (int i = 0; i < pushed.size(); ++i) {
        if (box.clickedButton() == pushed[i])
            return list[i].answer;
    }
    return NegativeAnswer(buttons);
}

QString GuiPrompter::input(const QString &prompt, const QString &title, const QString &defaultText,
                           bool *ok)
{
    if (OffWindowThread())
        return OnWindowThread([&] { return input(prompt, title, defaultText, ok); });
    QInputDialog dlg(OwnerWindow());
    dlg.setObjectName(QStringLiteral("nuvinput"));
    dlg.setWindowTitle(title);
    dlg.setLabelText(DisplayText(prompt));
    dlg.setTextValue(defaultText);
    dlg.setOkButtonText(QStringLiteral("OK"));
    dlg.setCancelButtonText(QStringLiteral("キャンセル"));
    const bool accepted = dlg.exec() == QDialog::Accepted;
    // ok may be null when the caller only needs the text.
    if (ok)
        *ok = accepted;
    return accepted ? dlg.textValue() : QString();
}

} // namespace nuv
