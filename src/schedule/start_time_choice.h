#pragma once

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QTime>

#include <optional>

#include "app/forms.h"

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

    QString dateNow;    // capdate
    QString timeNow;    // captime
    QList<QDate> dates; // cmbdate
    QList<QTime> times; // cmbtime
    QStringList dateItems() const;
    QStringList timeItems() const;
    int dateIndex = 0; // the chosen item; -1 for none
    int timeIndex = -1;

    // swok "決定(&S)": a start in the past is refused; otherwise the start is chosen and the
    // sleeping window junkaisleep opens with it. True when starttime may close.
    bool decide();
    std::optional<QDateTime> chosen;

private:
    AppContext &m_ctx;
};

// starttime: gives the start it set (the sleeping window has waited for it by then).
template <> struct FormIo<Form::starttime> {
    using Input = NoInput;
    using Result = QDateTime;
};

} // namespace nuv
