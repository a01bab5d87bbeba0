#pragma once

#include <gtest/gtest.h>

#include "app/app_context.h"
#include "app/settings.h"
#include "desktop/ui/form_table.h"
#include "e2e/demo_fixture.h"
#include "gui/gui_support.h"
#include "platform/clock.h"
#include "platform/prompter.h"

namespace nuv::e2e
{

// A context over the demo's settings with the desktop program's forms, as the desktop program
// would have it; the stand-in started by a dialog runs quietly and without faults.
struct DemoContext {
    explicit DemoContext(const Demo &demo) : ctx(prompter, clock)
    {
        nuv::test::App();
        qputenv("WINDIR", demo.windows().toLocal8Bit());
        for (const char *v : {"HIDETERM_FAULT", "HIDETERM_USER"})
            qunsetenv(v);
        qputenv("HIDETERM_QUIET", "1");
        ctx.WindowsDir = demo.windows();
        EXPECT_TRUE(LoadSettings(ctx));
        ctx.setForms(&forms);
    }
    ~DemoContext() { ctx.setForms(nullptr); }

    ScriptedPrompter prompter;
    Clock clock;
    AppContext ctx;
    DesktopForms forms;
};

} // namespace nuv::e2e
