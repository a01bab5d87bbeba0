#pragma once

#include <QString>
#include <QStringList>

namespace nuv::standin
{

// A small "[section]" / "key=value" file in the program's code page, as the terminal's own
// settings and the simulated service's state files are written. Lines that are not key=value
// pairs are kept as they stand, so a rewrite changes only the keys that were set. Sections and
// keys are found without regard to case.
class IniFile
{
public:
    IniFile() = default;
    explicit IniFile(const QString &path) { load(path); }

    bool load(const QString &path); // false when the file is missing (the object is then empty)
    bool save(QString *error = nullptr) const; // atomic rewrite of the loaded path
    void setPath(const QString &path) { m_path = path; }
    QString path() const { return m_path; }

    bool hasSection(const QString &section) const;
    QString value(const QString &section, const QString &key, const QString &fallback = {}) const;
    void setValue(const QString &section, const QString &key, const QString &value);
    // Every key=value pair of a section, in file order.
    QList<std::pair<QString, QString>> section(const QString &section) const;

    // The value of the first line, in any section, that begins with the key (the key includes
    // its equals sign, "LogPath="); compared without regard to case. Empty when none.
    QString firstValueAnywhere(const QString &keyWithEquals) const;

private:
    qsizetype findKey(const QString &section, const QString &key) const;

    QString m_path;
    QStringList m_lines;
};

} // namespace nuv::standin
