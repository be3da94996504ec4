// The keys through which the shell finds the two handlers, under the current `registryRoot`.
#pragma once

namespace tallo {

// Stops at the first key or value that cannot be written, and leaves those before it.
bool RegisterExtension();

// Always true: a key that is missing or cannot be deleted is passed over.
bool UnregisterExtension();

}  // namespace tallo
