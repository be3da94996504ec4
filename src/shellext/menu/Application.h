// Finding the desktop application: where it is installed, and whether it runs.
#pragma once

#include <optional>
#include <string>

#include "shellext/process/ProcessState.h"

namespace tallo {

// The folder that the installer recorded under this root; empty without one.
std::wstring GetInstallLocation(HKEY root);

// Tries to decide `installScope`, unless that is done.
void DetectInstallScope();

// The pipe that a running application announces for this scope; empty when none does.
std::wstring GetCommandPipeName(InstallScope scope);

// Where a command can go: to a pipe; to an application that has yet to be started (an empty name); or
// nowhere.
std::optional<std::wstring> FindCommandRoute();

// Starts the per-user application, and does not wait for it.
bool StartApplication();

}  // namespace tallo
