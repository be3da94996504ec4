#pragma once

#include <objidl.h>

#include <string>
#include <utility>
#include <vector>

namespace tallo {

// Owns the CF_HDROP medium of a data object.
class DropList {
 public:
  DropList() = default;
  DropList(DropList&& other) noexcept : medium(std::exchange(other.medium, {})) {}
  DropList& operator=(DropList other) noexcept {
    std::swap(medium, other.medium);
    return *this;
  }
  ~DropList();

  // Empty, with a line in the log, when there is no data object or it gives no list.
  static DropList From(IDataObject* source);

  explicit operator bool() const { return medium.hGlobal != nullptr; }

  // The names, whole, read in one pass; DragQueryFileW would scan the list anew for each. Nothing is read
  // beyond the block, and a name that the block cuts off is left out.
  std::vector<std::wstring> ReadPaths() const;

 private:
  STGMEDIUM medium{};
};

}  // namespace tallo
