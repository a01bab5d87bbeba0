#pragma once

#include "app/ui/nuv_dialog.h"
#include "patrol/base_note_choice.h"

class QComboBox;
class QLabel;
class QLineEdit;

namespace nuv
{

class TextList;

// junkaiset "巡回ベースノートの指定": the base notes of the 2-step forums to read in the second
// session.
class JunkaisetDialog : public NuvDialog
{
    Q_OBJECT
public:
    explicit JunkaisetDialog(AppContext &ctx, QWidget *parent = nullptr);
    const BaseNoteSelection &model() const { return m_model; }
    void reject() override; // 取消(&C), Escape and the window's frame keep the choice

private:
    void takeSelection();
    void showItems();

    BaseNoteSelection m_model;
    QComboBox *m_forums = nullptr;
    TextList *m_items = nullptr;
    bool m_filling = false;
};

// basenoset "ベースノート番号の指定": one base-note number with its title.
class BasenosetDialog : public NuvDialog
{
    Q_OBJECT
public:
    BasenosetDialog(AppContext &ctx, const QString &code, QWidget *parent = nullptr);
    void reject() override; // 取消(&C), Escape and the window's frame: nothing chosen
    std::optional<qint64> formResult() const { return m_model.chosen; }

private:
    BaseNoteNumber m_model;
    QLineEdit *m_number = nullptr;
    QLabel *m_title = nullptr;
};

} // namespace nuv
