// The mail and information menu flows: the month choice, then the list unless it was cancelled.
#include <gtest/gtest.h>

#include "mail/mail_flows.h"
#include "mail/mail_reader.h"
#include "support/print_qstring.h"
#include "support/test_support.h"

using namespace nuv;
using namespace nuv::test;

TEST(MailFlows, MonthChoiceThenList)
{
    struct Case {
        void (*flow)(AppContext &);
        Form month;
        QList<Form> whenChosen;
    };
    const Case cases[] = {
        {ReadReceivedMail, Form::mailhistory, {Form::mailhistory, Form::mailsel}},
        {ReadNotices, Form::syshistory, {Form::syshistory, Form::syssel}},
    };
    for (const Case &c : cases) {
        for (const int status : {0, 1}) {
            TestEnv env;
            FormRecorder forms(env.ctx);
            // The month form gives a result when a month was chosen, none when cancelled.
            const auto month = [status](AppContext &, NoInput) {
                return status == 0 ? std::optional<Done>(Done{}) : std::nullopt;
            };
            forms.on(c.whenChosen.last(), {});
            if (c.month == Form::mailhistory)
                forms.answer<Form::mailhistory>(month);
            else
                forms.answer<Form::syshistory>(month);
            c.flow(env.ctx);
            EXPECT_EQ(forms.opened, status == 0 ? c.whenChosen : c.whenChosen.mid(0, 1));
        }
    }
}
