#pragma once

namespace nuv
{

struct AppContext;

// The handler of an error an operation did not expect. Asks whether to stop; "no" warns and
// returns (the caller then abandons its operation); "yes" advises a trouble report, closes the
// help viewer and ends the program (ProgramEnd).
void FatalErrorPrompt(AppContext &ctx);

} // namespace nuv
