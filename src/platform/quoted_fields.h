#pragma once

#include <QString>
#include <QStringList>

#include <functional>

#include "platform/line_file.h"

// Files of comma-separated fields, read and written with the classic BASIC rules:
//
// Reading (Input #): fields end at a comma or a line end; leading blanks are skipped; a field
// that starts with a double quote runs to the next double quote, and anything after it up to
// the next comma or line end is dropped; an unquoted field runs to the comma or line end with
// trailing blanks removed. A record is read field by field and may run across line breaks.
//
// Writing (Write #): texts in double quotes (after QuotesToSpaces), numbers bare, dates as
// #yyyy-mm-dd#, fields separated by commas, CR LF at the end.
namespace nuv
{

class FieldReader
{
public:
    FieldReader() = default;
    explicit FieldReader(const QString &path) { open(path); }
    // Reads fields from text already in memory (lines without their line ends).
    explicit FieldReader(QStringList lines);

    bool open(const QString &path);
    bool isOpen() const;

    // True when no field is left.
    bool atEnd();

    // The next field as text (a date field gives yyyy-mm-dd without its #). An empty text at
    // the end of the file.
    QString readText();
    // The next field as a number: the decimal number at its start, 0 when it has none.
    qint64 readNumber();
    // The next field as a date text yyyy-mm-dd.
    QString readDate() { return readText(); }

    // Skips what is left of the current line (the rest of a record read only in part).
    void skipLine();

private:
    bool fillLine();

    LineReader m_reader;
    QStringList m_lines;
    qsizetype m_nextLine = 0;
    bool m_fromMemory = false;
    QString m_line;
    qsizetype m_pos = 0;
    bool m_haveLine = false;
    bool m_lineDone = false; // the last field ended at the line end
};

// Splits one line into its fields with the reading rules above.
QStringList SplitFields(const QString &line);

// Builds one record line.
class RecordWriter
{
public:
    RecordWriter &text(QString value);
    RecordWriter &number(qint64 value);
    RecordWriter &date(const QString &yyyyMmDd);
    QString line() const { return m_fields.join(QLatin1Char(',')); }

private:
    QStringList m_fields;
};

// Why a file of one record per line is not as its writers leave it, or empty text when it is
// (a missing file is no damage: the callers know what that means). Every line is split into
// fields and handed to rowProblem (lines count from 1; an empty file is line 0 with no fields),
// which gives what is wrong with them or empty text; a last line without its line end must end
// in a closing quote (every record of these files ends in a quoted text). The first fault found
// is given with its line.
QString RecordFileDamage(
    const QString &path,
    const std::function<QString(qsizetype lineNo, const QStringList &fields)> &rowProblem);
// What RecordFileDamage's callers say of a line with the wrong number of fields.
QString FieldCountProblem(qsizetype wanted, qsizetype found);
// A field that is a whole number as the writers write one (blanks around it allowed) and lies
// within [lo, hi].
bool IsWholeNumberField(const QString &field, qint64 lo, qint64 hi);

// Integer text as the classic number parser reads it: blanks skipped, an optional sign, then
// digits; 0 when there are none.
qint64 LeadingInteger(QStringView text);

} // namespace nuv
