#pragma once

#include <QList>
#include <QString>

// The program's help file nuvkirmo.hlp: one HTML document whose topics are <section> elements
// keyed by context number, <section data-context="3021"> ... </section>. Each topic's first
// heading is its title. Context 0 asks for the contents (the list of topics).
namespace nuv
{

struct HelpTopic {
    int context = 0;
    QString title;
    QString html; // the section's inner HTML
};

class HelpFile
{
public:
    // False when the file cannot be read or holds no topic.
    bool load(const QString &path);
    bool parse(const QString &html);

    const QList<HelpTopic> &topics() const { return m_topics; }
    // The topic of a context number; nullptr when the file has none.
    const HelpTopic *find(int context) const;
    // The document's <style> contents, to show topics as the file means them to look.
    QString style() const { return m_style; }
    // An HTML page listing every topic as a link "help:<context>".
    QString contentsHtml() const;

private:
    QList<HelpTopic> m_topics;
    QString m_style;
    QString m_title;
};

} // namespace nuv
