#include "shellext/menu/Commands.h"

#include "util/win/Files.h"

namespace tallo {

CommandQueue BuildCommandBatch(CommandAction action, const std::vector<std::wstring>& paths) {
  CommandQueue batch;
  const auto addMessage = [&] {
    BencValue* const message = batch.emplace_back().InitDictionary();
    message->InsertInt("action", static_cast<int>(action));
    return message;
  };

  if (action == CommandAction::Share) {
    BencValue* const files = addMessage()->Insert("files", BencValue(BencKind::List));
    for (const std::wstring& path : paths) files->AppendWString(GetUniversalName(path.c_str()).c_str());
  } else {
    for (const std::wstring& path : paths) {
      addMessage()->InsertWString("path", GetUniversalName(path.c_str()).c_str());
    }
  }
  if (!batch.empty()) batch.back().InsertInt("last", 1);
  return batch;
}

}  // namespace tallo
