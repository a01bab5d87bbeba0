#pragma once

#include <QString>

class QFontMetrics;
class QLabel;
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

// A label with a control name; a framed one shows a value rather than a caption.
QLabel *NamedLabel(QWidget *parent, const QString &objectName, const QString &text = QString());
QLabel *ValueLabel(QWidget *parent, const QString &objectName, const QString &text);

} // namespace nuv
