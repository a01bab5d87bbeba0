#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/forum_ref.h"

namespace nuv
{

struct AppContext;

// ---- index captures: the base-note listings of 2-step forums ----

// Registers every forum listed in the capture that is not registered yet and brings its base-note
// index (B.dat) up to date from the listing. Nothing when the file does not exist. Each forum's
// index is rewritten once per listing.
void ProcessIndexCapture(AppContext &ctx, const QString &capturePath);

// Replaces (or appends) one row of the forum's B.dat; when the base note's title changed, its
// nnncheck.dat line is reset to response 0 of 01/01/90, so its responses are fetched anew.
void ApplyIndexRow(AppContext &ctx, const QString &code, int number, const QString &title,
                   const QString &flag, const QString &creator);

// The title of a base note in B.dat, or empty text when B.dat has no such note. Nothing when the
// number is 0 or B.dat is missing.
std::optional<QString> BaseNoteTitleOf(const AppContext &ctx, const QString &code, qint64 number);

// ---- the base-note choice (junkaiset, basenoset) ----

// The forums offered: every nuvinit.txt line whose capture exists, in file order (the name from
// forum.dat). Shows "いぜん取得した巡回ベースノートがありません。" when nuvinit.txt is missing.
QList<ForumRef> BaseNoteChoiceForums(AppContext &ctx);

// One row of lstbase: the text shown and the base note it stands for.
struct BaseNoteItem {
    QString text;
    qint64 number = 0;

    bool operator==(const BaseNoteItem &) const = default;
};

// The listing of a forum as offered in lstbase (every line of its INDEX listings in the capture
// B.ini of the log directory), with the items chosen before (B.jnk, and B.tst for numbers the
// capture no longer lists) marked in `selected` (same length as the result).
QList<BaseNoteItem> BaseNoteChoiceItems(AppContext &ctx, const QString &code,
                                        QList<bool> &selected);

// Saves the chosen items of a forum: B.jnk with their numbers, and (unless jnkOnly) B.tst with
// their texts.
bool SaveBaseNoteChoice(AppContext &ctx, const QString &code,
                        const QList<BaseNoteItem> &chosenItems, bool jnkOnly = false);

// The item that stands for a number typed in basenoset when the listing lacks it: its text is
// "_____" + the number with its sign blank (last four characters) + "_____________" + the title
// from B.dat.
BaseNoteItem TypedBaseNoteItem(AppContext &ctx, const QString &code, qint64 number);

// The second step: nuvforum.txt with one line per chosen base note of every offered forum (with
// the date of its last filed response when nnncheck.dat knows it), then "bye"; nuvinit.txt and
// nuvscrpt.scr are removed. False (after its message) when nothing was chosen anywhere: the
// session is then not started. `forums` are the entries of cmbforum; `current` the forum
// shown, empty when none. The caller saves the shown forum's choice first.
bool WriteSecondStepPlan(AppContext &ctx, const QList<ForumRef> &forums, const QString &current);

} // namespace nuv
