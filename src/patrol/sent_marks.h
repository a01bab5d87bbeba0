#pragma once

namespace nuv
{

struct AppContext;

// After a session: the queues the terminal delivered (it deletes its copies in the upload
// directory when everything went out) are marked sent.
//
// comment.dat: every "noup"/"NOUP" record becomes "updt" with today's date, when upload.txt is
// gone from the upload directory.
void MarkSentPosts(AppContext &ctx);
// email.dat: "nosend"/"NOSEND" becomes "send" with today's date; userid.dat likewise; when
// sendmail.txt is gone from the upload directory.
void MarkSentMail(AppContext &ctx);
// rcvchk.log in the log directory lists sent mail with its read date; a mail whose recipient
// still shows no read date stays "send", every other "send" becomes "rcv" (email.dat and
// userid.dat).
void ApplyReadStatus(AppContext &ctx);

} // namespace nuv
