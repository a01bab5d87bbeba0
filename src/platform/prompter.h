#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <cstdio>

// Every message box and input box of the program goes through a Prompter, so that the desktop
// shows real dialogs, the headless patrol writes to standard error, and a test records each
// message and answers from a script.
namespace nuv
{

enum class Icon { None, Information, Exclamation, Question, Critical };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel, RetryCancel, AbortRetryIgnore };
enum class Answer { Ok, Cancel, Yes, No, Retry, Abort, Ignore };

struct PromptRecord {
    QString text;
    Icon icon = Icon::None;
    Buttons buttons = Buttons::Ok;
    QString title;
    bool isInput = false;
};

class Prompter
{
public:
    virtual ~Prompter() = default;
    virtual Answer message(const QString &text, Icon icon, Buttons buttons,
                           const QString &title) = 0;
    // An input box: the text typed, or *ok = false (and empty text) when cancelled.
    virtual QString input(const QString &prompt, const QString &title, const QString &defaultText,
                          bool *ok) = 0;

    // Shorthand for a message with the OK button only.
    void tell(const QString &text, Icon icon, const QString &title)
    {
        message(text, icon, Buttons::Ok, title);
    }
};

// The answer that the first button of a set gives, and the "yes" of the set.
Answer FirstAnswer(Buttons buttons);
Answer AffirmativeAnswer(Buttons buttons);
Answer NegativeAnswer(Buttons buttons);

// A text as it may go to a terminal: control characters (C0 other than the line end, DEL, C1)
// are shown as \xHH, so that text taken from a capture (an ESC sequence in a forum title) can
// never drive the user's terminal. A backslash stays as it is.
QString ConsoleText(const QString &text);

// Writes one line of text (through ConsoleText, in UTF-8, with its line end) and flushes.
void WriteConsoleLine(FILE *out, const QString &text);

// Writes "[title] text" to standard error and answers every question with one fixed choice:
// yes (the affirmative button) or no (the negative one). Input boxes get their default text.
class ConsolePrompter : public Prompter
{
public:
    explicit ConsolePrompter(bool answerYes = true, FILE *out = stderr)
        : m_yes(answerYes), m_out(out)
    {
    }
    Answer message(const QString &text, Icon icon, Buttons buttons, const QString &title) override;
    QString input(const QString &prompt, const QString &title, const QString &defaultText,
                  bool *ok) override;

private:
    bool m_yes;
    FILE *m_out;
};

// Records every prompt and answers from a queue; when the queue is empty it answers with the
// first button (OK, Yes, Retry ...) and input boxes with their default text.
class ScriptedPrompter : public Prompter
{
public:
    Answer message(const QString &text, Icon icon, Buttons buttons, const QString &title) override;
    QString input(const QString &prompt, const QString &title, const QString &defaultText,
                  bool *ok) override;

    void queueAnswer(Answer a) { m_answers.append(a); }
    // An input box answer; a null QString means "cancelled".
    void queueInput(const QString &text) { m_inputs.append(text); }

    QList<PromptRecord> records;
    QStringList texts() const;
    void clear() { records.clear(); }

private:
    QList<Answer> m_answers;
    QStringList m_inputs;
};

} // namespace nuv
