#pragma once

#include <QLabel>
#include <QString>

namespace nuv
{

// Gives a widget its control name (the objectName tests and screenshots find it by) and hands it
// back, so that a form can build and name a control in one expression.
template <typename W> W *Named(W *widget, const QString &name)
{
    widget->setObjectName(name);
    return widget;
}

template <typename W> W *Named(W *widget, const char *name)
{
    return Named(widget, QString::fromLatin1(name));
}

// A label with its control name.
inline QLabel *NamedLabel(QWidget *parent, const QString &name, const QString &text = QString())
{
    return Named(new QLabel(text, parent), name);
}

} // namespace nuv
