#pragma once

#include <QtGlobal>

namespace nuv
{

// Called once per iteration by long loops. Returns at once: long loops never hand control to
// the window system.
inline void YieldEvery(qint64)
{
}

} // namespace nuv
