#pragma once

#include <QPixmap>

namespace nuv
{

// The nine toolbar pictures of the main window, drawn here at the given logical size:
// 1 patrol (telephone and signal), 2 library download (book and arrow), 3 unread log (page
// with a "new" star), 4 latest log (page with a clock), 5 past logs (stacked pages),
// 6 received mail (envelope), 7 log file (folder with a magnifier), 8 search (page under a
// magnifier), 9 reading by threads (indented messages with an unread dot).
QPixmap ToolbarPicture(int index, int size, qreal devicePixelRatio);

// The window icon: a small "N" on a blue disc.
QPixmap ProgramIconPicture(int size);

} // namespace nuv
