#pragma once

#include <QString>

#include <optional>

namespace nuv
{

struct AppContext;

// What a composer holds when it is closed or the program dies: the title (empty for a composer
// without one) and the body, as the boxes show them.
struct DraftText {
    QString title;
    QString body;
    bool operator==(const DraftText &) const = default;
};

// The draft of one composer opening: written as the user types and when the window is closed
// with text in it, so that neither a slip of the Esc key nor a crash loses what was typed. Each
// draft is a file of its own in the program directory's draft folder, named after what it
// answers (the forum and note, the recipients, the queued file), so that a composer opened on
// the same thing again finds it. The text the composer starts with (a salutation, a queued
// file's text) is no draft: a window still holding only that closes without a question.
class ComposerDraft
{
public:
    // kind names the composer ("basemake", "resmake", ...), key what it writes to.
    ComposerDraft(AppContext &ctx, const QString &kind, const QString &key, DraftText start);

    // A draft kept from an earlier opening, when the user takes it up; one declined is removed.
    std::optional<DraftText> offer();
    // Keeps the text as the draft (as the user types, and on a close that keeps it). A text
    // that is the start text again removes the draft. False, with its message, when the file
    // could not be written.
    bool keep(const DraftText &text);
    // The window is about to close holding this text: asks whether to keep the draft, discard
    // it or go back to editing. True when the window may close.
    bool mayClose(const DraftText &text);
    // The post or mail was registered: the draft has served and goes.
    void registered();

    bool changed(const DraftText &text) const;
    QString path() const { return m_path; }

private:
    bool write(const DraftText &text, bool tell);
    void remove();

    AppContext &m_ctx;
    QString m_path;
    DraftText m_start;
    bool m_done = false;        // registered or closed
    bool m_failureTold = false; // a failed keep as typed is told once
};

// The folder of the drafts in the program directory.
QString DraftDirectory(const AppContext &ctx);

} // namespace nuv
