#pragma once

#include "app/forms.h"

namespace nuv
{

struct AppContext;

// Gives a reader form opened by itself (nuvkirmo --open FORM) what its usual caller would hand
// it, over the first registered forum: the forum's latest capture split for reading, a base
// note with monthly logs, a picked file. Where the store has nothing to read, a small sample
// reading fills LogView so that the form still shows what it is for.
void PrepareStandaloneReaderForm(AppContext &ctx, Form form);

// The picked file of the file flow's forms opened by themselves: the current forum's latest
// capture, else the first log of the log directory.
void PickSampleLogFile(AppContext &ctx);

// The sample reading: two notes with responses of a few authors.
void FillSampleReading(AppContext &ctx);

} // namespace nuv
