#pragma once

namespace nuv
{

struct AppContext;

// "ベースノートの作成(&B)...": the forum choice FRMSET and the composer basemake, again and
// again until the forum choice is cancelled.
void ComposeBaseNotes(AppContext &ctx);

// "レスポンスの作成(&R)...": the forum choice FRMSET, then for that forum the base-note choice
// baseselmk and the composer resmake (standalone, headed by the chosen note) again and again;
// cancelling baseselmk goes back to the forum choice, cancelling that ends the flow.
void ComposeResponses(AppContext &ctx);

// "コメントの修正(&E)...": the list of unsent posts editfilesellect.
void EditUnsentPosts(AppContext &ctx);

// "電子メールの作成(&M)...": the recipient choice useridsel, then (unless it was cancelled) the
// composer mailmake.
void ComposeMail(AppContext &ctx);

} // namespace nuv
