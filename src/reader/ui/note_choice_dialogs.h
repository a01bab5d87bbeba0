#pragma once

#include <QListView>

#include "app/ui/month_list_dialog.h"
#include "app/ui/nuv_dialog.h"
#include "reader/note_choice.h"

class QLabel;

namespace nuv
{

class TextList;
template <typename Row> class TableModel;

// A note list that can hold thousands of notes: a list view over a table model of note rows,
// sorted by their text (the note number first).
class NoteList : public QListView
{
    Q_OBJECT
public:
    NoteList(const QString &objectName, QWidget *parent = nullptr);

    void setRows(const QList<NoteRow> &rows);
    int count() const;
    QString item(int row) const;
    // The LogView slot of the current row; 0 when none is selected.
    int selectedSlot() const;
    void selectRow(int row);

private:
    TableModel<NoteRow> *m_model;
};

// FRMSET2 "フォーラムの指定": the forums of the picked file.
class Frmset2Dialog : public NuvDialog
{
    Q_OBJECT
public:
    Frmset2Dialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
    void reject() override; // 取消(&C), Escape, the frame: nothing chosen
    std::optional<ForumRef> formResult() const { return m_model.chosen; }

public Q_SLOTS:
    void choose(); // 指定(&I), a double click

private:
    FileForumChoice m_model;
    TextList *m_list = nullptr;
};

// hypernotes and basesel "ベースノートの選択".
class NoteChoiceDialog : public NuvDialog
{
    Q_OBJECT
protected:
    NoteChoiceDialog(AppContext &ctx, QWidget *parent, Form form);
    void setRows(const QString &label, const QList<NoteRow> &rows);
    virtual void choose(int slot) = 0;
    NoteList *m_list = nullptr;

private:
    QLabel *m_label = nullptr;
};

class HypernotesDialog : public NoteChoiceDialog
{
    Q_OBJECT
public:
    explicit HypernotesDialog(AppContext &ctx, QWidget *parent = nullptr);

private:
    void choose(int slot) override;
    NoteChoice m_model;
};

class BaseselDialog : public NoteChoiceDialog
{
    Q_OBJECT
public:
    BaseselDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
    // False when no base note qualified: the dialog is not shown (nothing chosen).
    bool ready() const { return m_ready; }
    std::optional<Done> formResult() const { return m_model.chosen; }
    void reject() override;

private:
    void choose(int slot) override;
    IndexNoteChoice m_model;
    bool m_ready = false;
};

// loghistory "ベースノートの履歴指定" and frmhistory "フォーラムの履歴指定". A month chosen
// closes the dialog accepted, with the month's file in ReaderLogPath.
class LoghistoryDialog : public MonthListDialog
{
    Q_OBJECT
public:
    LoghistoryDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
    std::optional<Done> formResult() const;
};

class FrmhistoryDialog : public MonthListDialog
{
    Q_OBJECT
public:
    FrmhistoryDialog(AppContext &ctx, NoInput, QWidget *parent = nullptr);
    std::optional<Done> formResult() const;
};

} // namespace nuv
