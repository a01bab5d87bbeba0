/*
 * Maps each Form to its name and back through one table, built from the NUV_FORMS list on first
 * use and then only read.
 */
#include "app/forms.h"

#include <QHash>

namespace nuv
{

namespace
{

struct FormTable {
    QList<Form> forms;
    QList<QString> names;
    QHash<QString, Form> byName;

    FormTable()
    {
// Each row goes into all three containers in list order, so a form's enum value is also its index
// in names and forms.
#define NUV_FORM_ROW(name) add(Form::name, QStringLiteral(#name));
        NUV_FORMS(NUV_FORM_ROW)
#undef NUV_FORM_ROW
    }
    void add(Form f, const QString &name)
    {
        forms << f;
        names << name;
        byName.insert(name, f);
    }
};

const FormTable &Table()
{
    static const FormTable table;
    return table;
}

} // namespace

QString FormName(Form form)
{
    // A value outside the list gives an empty name through QList::value.
    return Table().names.value(static_cast<int>(form));
}

std::optional<Form> FormNamed(const QString &name)
{
    const auto it = Table().byName.constFind(name);
    if (it == Table().byName.constEnd())
        return std::nullopt;
    return *it;
}

const QList<Form> &AllForms()
{
    return Table().forms;
}

} // namespace nuv
