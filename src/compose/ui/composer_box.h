#pragma once

#include <QString>

#include <functional>

#include "app/ui/named.h"

class QFontMetrics;
class QLayout;
class QMenuBar;
class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QWidget;

namespace nuv
{

// The text box of the composers and editors: wide enough for a line of the reflow width
// (within the screen), input methods on, Tab moving on to the next control.
QPlainTextEdit *MakeComposerBox(QWidget *parent, const QString &objectName,
                                const QFontMetrics &metrics, int limitLine, const QString &text);
// The box's text as the files hold it: CR LF line ends.
QString ComposerBoxText(const QPlainTextEdit *box);
// Replaces the whole text as one edit, so that Ctrl+Z brings the text before back.
void ReplaceComposerText(QPlainTextEdit *box, const QString &text);

// The menu bar of the response composer and editor: 編集(&E) with 全文整形(&A) (the whole text,
// as 整形(&F)) and 部分整形(&P) (the lines of the selection, which stay selected). Each is one
// edit that Ctrl+Z undoes.
using ReflowAll = std::function<QString(const QString &text)>;
using ReflowPart =
    std::function<QString(const QString &text, int start, int end, int *newStart, int *newEnd)>;
QMenuBar *AddReflowMenu(QWidget *dialog, QLayout *layout, QPlainTextEdit *box, ReflowAll all,
                        ReflowPart part);

// The button of the response and mail composers that quotes the message answered.
inline const QString kQuoteButton = QStringLiteral("swquote");
inline const QString kQuoteCaption = QStringLiteral("引用(&Q)");
// Puts a quoted message in at the cursor, on lines of its own, as one edit that Ctrl+Z undoes.
void InsertQuote(QPlainTextEdit *box, const QString &quoted);

class ComposerDraft;
struct DraftText;

// What the title box (nullptr: the composer has none) and the text box hold, as a draft.
DraftText DraftOf(const QLineEdit *title, const QPlainTextEdit *box);
// Whether a composer holding this text may close (its reject): asks about the draft
// (ComposerDraft::mayClose); while the program ends, keeps it without asking.
bool MayCloseComposer(ComposerDraft &draft, const QLineEdit *title, const QPlainTextEdit *box);
// Offers the draft kept from an earlier opening and puts it in the boxes when taken up; from
// then on keeps the draft a second after the last change to either box, so that a crash loses
// at most that second.
void KeepDraftAsTyped(QWidget *dialog, ComposerDraft &draft, QLineEdit *title, QPlainTextEdit *box);

QLabel *ValueLabel(QWidget *parent, const QString &objectName, const QString &text);

} // namespace nuv
