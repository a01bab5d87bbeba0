#pragma once

#include <QString>

#include <cstdio>
#include <functional>

namespace nuv
{

// What a long job counts in.
enum class ProgressUnit { Items, Files, Bytes };

// How a long job (the filing after a session, the split for reading, the index build, ...)
// tells how far it is, and hears that the user wants it to stop. The job calls it on its own
// thread; what shows it (a window's bar, a terminal's counter) makes its own way to the
// screen.
class Progress
{
public:
    virtual ~Progress() = default;
    // A stage begins ("取得したﾛｸﾞを整理しています(FE)"); its count starts empty.
    virtual void stage(const QString &text) = 0;
    // How far the job is: `done` of `total` (0: not known) in `unit`.
    virtual void step(qint64 done, qint64 total, ProgressUnit unit) = 0;
    // Whether stopping now loses nothing: the job says so where its journal makes a stop safe,
    // and only then is a Cancel offered.
    virtual void setCancellable(bool) {}
    // True once the user asked to stop: the job stops at its next safe boundary.
    virtual bool stopRequested() const { return false; }
};

// Where nothing is shown and nothing is ever stopped.
Progress &NoProgress();

// The stage texts, one call each (a label, a console line); counts are dropped.
class StageLines : public Progress
{
public:
    explicit StageLines(std::function<void(const QString &)> line) : m_line(std::move(line)) {}
    void stage(const QString &text) override
    {
        if (m_line)
            m_line(text);
    }
    void step(qint64, qint64, ProgressUnit) override {}

private:
    std::function<void(const QString &)> m_line;
};

// A part of a larger job: its counts are placed after `base` in the whole's `total`.
class ProgressPart : public Progress
{
public:
    ProgressPart(Progress &whole, qint64 base, qint64 total)
        : m_whole(whole), m_base(base), m_total(total)
    {
    }
    void stage(const QString &text) override { m_whole.stage(text); }
    void step(qint64 done, qint64, ProgressUnit unit) override
    {
        m_whole.step(m_base + done, m_total, unit);
    }
    void setCancellable(bool on) override { m_whole.setCancellable(on); }
    bool stopRequested() const override { return m_whole.stopRequested(); }

private:
    Progress &m_whole;
    qint64 m_base;
    qint64 m_total;
};

// "12/50MB", "3/7ファイル": a count as the progress windows and the console show it.
QString ProgressCountText(qint64 done, qint64 total, ProgressUnit unit);

// The progress of a command run from a terminal: each stage is a line "[caption] text" (or the
// text alone without a caption); on a
// terminal the count follows on that line, rewritten in place, while on a file or pipe (which
// scripts and tests read) only the stage lines are written.
class ConsoleProgress : public Progress
{
public:
    explicit ConsoleProgress(QString caption, FILE *out = stderr);
    ~ConsoleProgress() override;
    void stage(const QString &text) override;
    void step(qint64 done, qint64 total, ProgressUnit unit) override;
    // Ends the counter's line, so that what is written next starts on a line of its own.
    void endLine();

private:
    QString m_caption;
    FILE *m_out;
    bool m_terminal;
    QString m_stage;
    QString m_shown; // the count last written
    bool m_lineOpen = false;
};

// Runs a long job somewhere and returns when it is done: here, or (the desktop program) on a
// worker thread while the window's events go on.
using JobRunner = std::function<void(const std::function<void()> &job)>;
void RunHere(const std::function<void()> &job);

} // namespace nuv
