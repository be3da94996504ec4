#pragma once

#include <string>

#include "shellext/menu/Commands.h"

namespace tallo {

// Delivers the batch on a detached thread, so that the shell's thread never waits for the application. An
// empty pipe name means: start the application first. False when the thread cannot be started; whether the
// batch arrives is not reported.
bool StartCommandSender(std::wstring pipeName, CommandQueue batch);

}  // namespace tallo
