#pragma once

#include <QList>
#include <QString>

// Text the user typed that is about to be written into a file of the code page: a character
// the code page lacks would become '?' there, while the window still shows it. The user is
// shown which characters and where they stand, and chooses.
namespace nuv
{

struct AppContext;

// One typed text and what the message calls it ("本文", "タイトル", a field's caption).
struct TypedText {
    QString name;
    QString text;
};

// The characters of the texts that the code page lacks, one line each: the text's name, the
// line (only for a text of more than one line) and column, the character and its code point.
// Empty when every character can be written.
QString UnencodableList(const QList<TypedText> &texts);

// Before saving: when a character would be lost, asks whether to save with '?' for it
// anyway; "no" goes back so that the user can change the characters. True when saving may
// go on.
bool ConfirmEncodable(AppContext &ctx, const QList<TypedText> &texts);

// For a text that is useless with a '?' in it (a search word of a request): tells the user
// which characters the code page lacks and gives false; true when there are none.
bool RefuseUnencodable(AppContext &ctx, const QList<TypedText> &texts);

} // namespace nuv
