#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

#include "app/forms.h"
#include "compose/composer.h"
#include "compose/drafts.h"
#include "compose/post_queue.h"

namespace nuv
{

struct AppContext;

// What the list of unsent posts and its two editors show and do, without their windows.

// editfilesellect "未送信発言の修正": the unsent posts of comment.dat.
class UnsentPostList
{
public:
    explicit UnsentPostList(AppContext &ctx);

    // Reads the unsent posts (with the messages of a missing log and of none unsent).
    void load();
    QList<PostRecord> records;
    QStringList items; // filelist
    int selected = -1; // the first item after a load

    // 修正(&S) or a double click (-1: none selected): resrepl for a response, baserepl for a
    // base note, each with the post's PostEditorSetup.
    bool change(int index);
    // 削除(&D): takes the post out of the queue (DeleteUnsentPost) and lists the rest again.
    bool remove(int index);

private:
    const PostRecord *recordAt(int index) const;

    AppContext &m_ctx;
};

// Opens the editor of the setup's kind on it.
void OpenPostEditor(AppContext &ctx, const PostEditorSetup &setup);

// baserepl "ベースノートの変更" and resrepl "レスポンスの変更": the text of an unsent post.
// Gives Done once the text is saved.
class PostEditor
{
public:
    PostEditor(AppContext &ctx, const PostEditorSetup &setup);

    PostEditorSetup setup; // what the editor shows
    QString text;          // basetxt / restxt1: the file's lines
    std::optional<Done> saved;
    ComposerDraft draft; // of the changes to this queued post

    QString reflow(const QString &body) const; // 整形(&F), resrepl's 編集 › 全文整形(&A)
    // resrepl's 編集 › 部分整形(&P): the lines of the selection reflowed (ReflowLines).
    QString reflowPart(const QString &boxText, int start, int end, int *newStart,
                       int *newEnd) const;
    // 登録(&U): the file overwritten (SaveEditedText); the queue files do not change.
    ComposeResult save(const QString &body);
    // baserepl's ﾚｽﾎﾟﾝｽ変更(&R): resrepl on the response queued with the base note.
    void editResponse();

private:
    AppContext &m_ctx;
};

// The editors opened by themselves work on the first unsent post of their kind.
template <> struct FormIo<Form::baserepl> {
    using Input = PostEditorSetup;
    using Result = Done; // saved
    static Input standalone(AppContext &ctx);
};
template <> struct FormIo<Form::resrepl> {
    using Input = PostEditorSetup;
    using Result = Done; // saved
    static Input standalone(AppContext &ctx);
};

} // namespace nuv
