/*
 * Creates and drives the text box that every composer and editor dialog shares. Text goes into the
 * box through ForBox, which turns CR LF into LF, and comes back out through ComposerBoxText, which
 * restores CR LF. ReplaceComposerText and InsertQuote change the text through a QTextCursor, so
 * each change is a single undoable edit. AddReflowMenu connects the whole-text and partial reflow
 * callbacks to the box. KeepDraftAsTyped loads a kept draft and then saves the boxes one second
 * after the last change.
 */
#include "compose/ui/composer_box.h"

#include "app/ui/named.h"
#include "app/ui/nuv_dialog.h"

#include <QFontMetrics>
#include <QGuiApplication>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QScreen>
#include <QTextCursor>
#include <QTimer>

#include <algorithm>

#include "compose/composer.h"
#include "compose/drafts.h"

namespace nuv
{

namespace
{

// The copy is needed because QString::replace changes its object in place. A lone CR is left as it
// is.
QString ForBox(const QString &text)
{
    return QString(text).replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
}

} // namespace

QPlainTextEdit *MakeComposerBox(QWidget *parent, const QString &objectName,
                                const QFontMetrics &metrics, int limitLine, const QString &text)
{
    auto *box = new QPlainTextEdit(parent);
    box->setObjectName(objectName);
    box->setAttribute(Qt::WA_InputMethodEnabled, true);
    box->setTabChangesFocus(true);
    box->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // A line of the reflow width in two-column characters (the widest a reflowed line gets),
    // plus the frame and the scroll bar, as far as the screen allows: a reflowed text then
    // shows its own line breaks, not the box's. (A large font may still need more than the
    // screen has; the box then wraps the longest lines.)
    const int columns = std::clamp(limitLine, 20, 80) + 4;
    // The pixel width of half as many hiragana characters as there are columns, since each of them
    // is two columns wide. For limitLine 76: columns = 80, so 40 characters. A limitLine of 10 is
    // clamped to 20, giving columns = 24 and 12 characters.
    const int wide = metrics.horizontalAdvance(QString(columns / 2, QChar(0x3042)));
    // Takes the larger of two estimates: average width times columns plus 40 (capped at 860), and
    // the wide run plus a tenth plus 48. With an average of 8 px, columns 80 and wide 640:
    // min(680, 860) = 680 against 640 + 64 + 48 = 752, so the result is 752.
    const int lineWidth =
        std::max(std::min(metrics.averageCharWidth() * columns + 40, 860), wide + wide / 10 + 48);
    // On a screen narrower than 924 px the limit stays at 860. On a wider one it is the available
    // width less 64.
    int widest = 860;
    if (const QScreen *screen = QGuiApplication::primaryScreen())
        widest = std::max(widest, screen->availableGeometry().width() - 64);
    // Sixteen lines plus 12 px of height, but never more than 400 px.
    box->setMinimumSize(std::min(lineWidth, widest),
                        std::min(metrics.lineSpacing() * 16 + 12, 400));
    box->setPlainText(ForBox(text));
    return box;
}

QString ComposerBoxText(const QPlainTextEdit *box)
{
    return WithCrLf(box->toPlainText());
}

void ReplaceComposerText(QPlainTextEdit *box, const QString &text)
{
    const QString shown = ForBox(text);
    // When the text is unchanged, this return adds no undo step and emits no textChanged, so the
    // draft timer is not restarted.
    if (shown == box->toPlainText())
        return;
    // Replacing through a cursor keeps the undo history, which setPlainText would clear. Ctrl+Z
    // then gets back the earlier text.
    QTextCursor c(box->document());
    c.select(QTextCursor::Document);
    c.insertText(shown);
}

QMenuBar *AddReflowMenu(QWidget *dialog, QLayout *layout, QPlainTextEdit *box, ReflowAll all,
                        ReflowPart part)
{
    auto *bar = new QMenuBar(dialog);
    bar->setObjectName(QStringLiteral("menubar"));
    QMenu *edit = bar->addMenu(QStringLiteral("編集(&E)"));
    edit->setObjectName(QStringLiteral("mnuedit"));
    QAction *whole = edit->addAction(QStringLiteral("全文整形(&A)"));
    whole->setObjectName(QStringLiteral("mnuseikeiall"));
    QAction *lines = edit->addAction(QStringLiteral("部分整形(&P)"));
    lines->setObjectName(QStringLiteral("mnuseikeipart"));
    // The whole-text callback receives CR LF text, and ReplaceComposerText converts its result
    // back to LF.
    QObject::connect(whole, &QAction::triggered, box, [box, all = std::move(all)] {
        ReplaceComposerText(box, all(ComposerBoxText(box)));
    });
    QObject::connect(lines, &QAction::triggered, box, [box, part = std::move(part)] {
        const QTextCursor sel = box->textCursor();
        int from = 0;
        int to = 0;
        // The partial callback receives the box's LF text as it is, because the selection
        // positions count characters of that text.
        const QString text =
            part(box->toPlainText(), sel.selectionStart(), sel.selectionEnd(), &from, &to);
        if (text != box->toPlainText())
            ReplaceComposerText(box, text);
        QTextCursor c(box->document());
        // If the callback leaves from and to unset, they stay 0 and the cursor ends up at the
        // start. Both are clamped to the new length so the cursor stays inside the text. The
        // reflowed span is then selected again.
        c.setPosition(std::min(from, int(text.size())));
        c.setPosition(std::min(to, int(text.size())), QTextCursor::KeepAnchor);
        box->setTextCursor(c);
    });
    // The layout shows the menu bar above all of its other items, so the order of this call does
    // not matter.
    layout->setMenuBar(bar);
    return bar;
}

void InsertQuote(QPlainTextEdit *box, const QString &quoted)
{
    QTextCursor c = box->textCursor();
    // Only the anchor is dropped: any selected text stays, and the quote goes in at the cursor
    // position.
    c.clearSelection();
    QString shown = ForBox(quoted);
    // When the cursor is in the middle of a line, a line break first makes the quote start a line
    // of its own.
    if (!c.atBlockStart())
        shown.prepend(QLatin1Char('\n'));
    c.insertText(shown);
    // Leaves the box's cursor just after the inserted quote.
    box->setTextCursor(c);
}

DraftText DraftOf(const QLineEdit *title, const QPlainTextEdit *box)
{
    // A composer without a title box gives its draft an empty title.
    return {title ? title->text() : QString(), ComposerBoxText(box)};
}

bool MayCloseComposer(ComposerDraft &draft, const QLineEdit *title, const QPlainTextEdit *box)
{
    // While the program is ending, the draft is kept and no question is asked.
    if (ProgramEnding()) {
        draft.keep(DraftOf(title, box));
        return true;
    }
    return draft.mayClose(DraftOf(title, box));
}

void KeepDraftAsTyped(QWidget *dialog, ComposerDraft &draft, QLineEdit *title, QPlainTextEdit *box)
{
    // A draft that is taken up is loaded before the signals below are connected, so loading it
    // does not start the timer. setPlainText also clears the undo history.
    if (const std::optional<DraftText> kept = draft.offer()) {
        if (title)
            title->setText(kept->title);
        box->setPlainText(ForBox(kept->body));
        box->moveCursor(QTextCursor::End);
    }
    // The timer is a child of the dialog, so it goes with the dialog. Each change restarts the
    // one-second single shot, so the draft is kept one second after the last change.
    auto *timer = new QTimer(dialog);
    timer->setObjectName(QStringLiteral("draftTimer"));
    timer->setSingleShot(true);
    timer->setInterval(1000);
    // The lambda holds draft by reference, so draft must live as long as the dialog. The dialog as
    // context object ends the connection when the dialog is destroyed.
    QObject::connect(timer, &QTimer::timeout, dialog,
                     [&draft, title, box] { draft.keep(DraftOf(title, box)); });
    // qOverload<> selects start() with no argument, which restarts the set interval.
    QObject::connect(box, &QPlainTextEdit::textChanged, timer, qOverload<>(&QTimer::start));
    if (title)
        QObject::connect(title, &QLineEdit::textChanged, timer, qOverload<>(&QTimer::start));
}

QLabel *ValueLabel(QWidget *parent, const QString &objectName, const QString &text)
{
    // A sunken panel, at least 120 px wide, that shows a value the user cannot edit.
    QLabel *l = NamedLabel(parent, objectName, text);
    l->setFrameShape(QFrame::StyledPanel);
    l->setFrameShadow(QFrame::Sunken);
    l->setMinimumWidth(120);
    return l;
}

} // namespace nuv
