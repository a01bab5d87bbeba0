#pragma once

#include <QDateTime>
#include <QString>

namespace nuv
{

// Today's date and the time of day as the program compares them: "yyyy-mm-dd" and "hh:mm:ss".
class Clock
{
public:
    virtual ~Clock() = default;
    virtual QDateTime now() const { return QDateTime::currentDateTime(); }
    QString today() const { return now().date().toString(QStringLiteral("yyyy-MM-dd")); }
    QString timeText() const { return now().time().toString(QStringLiteral("HH:mm:ss")); }
};

// A clock that shows a set time; tests and demos pin it.
class FixedClock : public Clock
{
public:
    explicit FixedClock(QDateTime at) : m_at(std::move(at)) {}
    QDateTime now() const override { return m_at; }
    void set(QDateTime at) { m_at = std::move(at); }
    void advanceSeconds(qint64 s) { m_at = m_at.addSecs(s); }

private:
    QDateTime m_at;
};

} // namespace nuv
