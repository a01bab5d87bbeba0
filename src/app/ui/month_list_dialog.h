#pragma once

#include <QStringList>

#include <functional>
#include <memory>

#include "app/ui/nuv_dialog.h"

namespace nuv
{

class TextList;

// The history dialogs of the readers: a list of months (or monthly files) in time order to
// choose one from, with 決定(&S), 取消(&C) and help. The model says what the rows are and what
// choosing one does.
class MonthListDialog : public NuvDialog
{
    Q_OBJECT
public:
    void reject() override; // 取消(&C), Escape and the window's frame: the model's cancel

public Q_SLOTS:
    void choose(); // 決定(&S), a double click

protected:
    // What the dialog needs of its model: the rows, the one selected on load, choosing (false:
    // the dialog stays open) and cancelling.
    struct Choice {
        QStringList items;
        int selected = -1;
        std::function<bool(int row)> choose;
        std::function<void()> cancel;
    };
    template <typename Model> static Choice choiceOf(Model model)
    {
        auto m = std::make_shared<Model>(std::move(model));
        return {m->items, m->selected, [m](int row) { return m->choose(row); },
                [m] { m->cancel(); }};
    }

    MonthListDialog(AppContext &ctx, QWidget *parent, Form form, const QString &caption,
                    const QString &listName, Choice choice);

private:
    Choice m_choice;
    TextList *m_list = nullptr;
};

} // namespace nuv
