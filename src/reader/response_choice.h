#pragma once

#include <QList>
#include <QString>

#include "reader/reader_lists.h"

namespace nuv
{

struct AppContext;

// titlesel "レスポンスの選択" (the responses of a note of the log, with note steps) and
// responsesel "レスポンスの選択（履歴照会）" (the responses of one month's note log, with month
// steps), without their windows.
class ResponseChoice
{
public:
    enum class Kind { Notes, Months };
    ResponseChoice(AppContext &ctx, Kind kind);

    Kind kind() const { return m_kind; }

    // Fills the members below from LogView's current note and SpeakerFilter.
    void fill();

    QString forumLabel;      // frmnmlbl
    QString filterLabel;     // selectidcap: the filter + "限定", or nothing
    QString noteLine;        // bsntnm
    QString baseText;        // baseTxt
    QList<ResponseRow> rows; // grdtitle / Grdtitle, in slot order
    int chosen = -1;         // the row chosen on filling: the first, or none
    bool gridShown = true;   // a month without responses hides the grid
    bool canChoose = true;   // SWOK
    bool canFilter = true;   // SWNAMESEL
    bool canBack = false;    // swbacknote: 前のノート / 前月
    bool canNext = false;    // swnextnote: 次のノート / 翌月

    // 決定(&S) or a double click on a row (-1: none chosen): the response becomes current and
    // the message window opens (cmntnote, or cmntshow for the months). With none, the message
    // and false.
    bool choose(int row);
    // 発言者特定(&W): filters by the author of the row (-1: none chosen), or drops the filter.
    void toggleFilter(int row);
    // 前のノート(&B) / 前月(&B) and 次のノート(&N) / 翌月(&N).
    void back();
    void next();
    // 取消(&C): the filter goes with the list.
    void cancel();

private:
    void stepNote(int delta);
    void stepMonth(bool forward);
    void setMonthButtons();

    AppContext &m_ctx;
    Kind m_kind;
    qint64 m_noteNumber = 0;   // the note whose months are stepped
    QList<MonthFile> m_months; // its monthly note logs
};

} // namespace nuv
