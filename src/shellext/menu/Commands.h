// The messages to the desktop application, as docs/application.md describes them.
#pragma once

#include <string>
#include <vector>

#include "util/bencode/BencValue.h"

namespace tallo {

enum class CommandAction {
  Download = 3,
  CancelDownloading = 4,
  RemoveFromThis = 5,
  RemoveFromAll = 6,
  Share = 7
};

// The messages of one command, in sending order.
using CommandQueue = std::vector<BencValue>;

// One message for Share; for the other actions, one for each path.
CommandQueue BuildCommandBatch(CommandAction action, const std::vector<std::wstring>& paths);

}  // namespace tallo
