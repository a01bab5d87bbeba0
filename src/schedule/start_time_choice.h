#pragma once

#include <QString>
#include <QStringList>

namespace nuv
{

struct AppContext;

// starttime "起動時刻設定" without its widgets: the date and time a prepared patrol starts.
class StartTimeChoice
{
public:
    explicit StartTimeChoice(AppContext &ctx);

    // Fills both lists from the clock: today and the three following days, and the first
    // five-minute step after now (none after 23:55:00).
    void open();
    // timstart, each second: the clock's texts.
    void tick();

    QString dateNow;   // capdate
    QString timeNow;   // captime
    QStringList dates; // cmbdate
    QStringList times; // cmbtime
    int dateIndex = 0; // the chosen item; -1 for none
    int timeIndex = -1;

    // swok "決定(&S)": a start in the past is refused; otherwise the sleeping window junkaisleep
    // opens with the chosen date and time. True when starttime may close.
    bool decide();

private:
    AppContext &m_ctx;
};

} // namespace nuv
