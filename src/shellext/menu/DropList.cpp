#include "shellext/menu/DropList.h"

#include <shlobj.h>

#include <cstring>
#include <string_view>

#include "core/Owner.h"
#include "shellext/process/ShellLogger.h"
#include "util/string/Encoding.h"

namespace tallo {
namespace {

// The text behind the header, which holds NUL-terminated names and then an empty one.
std::wstring NamesIn(std::string_view block) {
  DROPFILES header;
  if (block.size() < sizeof header) return {};
  std::memcpy(&header, block.data(), sizeof header);
  if (header.pFiles < sizeof header || header.pFiles > block.size()) return {};
  block.remove_prefix(header.pFiles);
  if (!header.fWide) return MultiByteToWide(CP_ACP, block);

  // Copied, since nothing says that the names are aligned.
  std::wstring names(block.size() / sizeof(wchar_t), L'\0');
  std::memcpy(names.data(), block.data(), names.size() * sizeof(wchar_t));
  return names;
}

}  // namespace

DropList::~DropList() {
  if (medium.tymed != TYMED_NULL || medium.pUnkForRelease) ReleaseStgMedium(&medium);
}

DropList DropList::From(IDataObject* source) {
  FORMATETC format{CF_HDROP, nullptr, DVASPECT_CONTENT, -1, TYMED_HGLOBAL};
  STGMEDIUM medium{};
  const HRESULT result = source ? source->GetData(&format, &medium) : E_POINTER;
  DropList list;
  // Whatever a failed call left in the medium is not ours to release.
  if (SUCCEEDED(result)) list.medium = medium;
  if (!list) {
    ShellLogger::Print(L"Context menu: GetData failed (%lx); mh : %d", result, medium.hGlobal != nullptr);
  }
  return list;
}

std::vector<std::wstring> DropList::ReadPaths() const {
  std::vector<std::wstring> paths;
  const auto* const block = static_cast<const char*>(GlobalLock(medium.hGlobal));
  if (!block) return paths;
  const Owner<HGLOBAL, GlobalUnlock> locked(medium.hGlobal);

  const std::wstring names = NamesIn({block, GlobalSize(medium.hGlobal)});
  for (size_t start = 0;;) {
    const size_t stop = names.find(L'\0', start);
    if (stop == start || stop == names.npos) return paths;
    paths.push_back(names.substr(start, stop - start));
    start = stop + 1;
  }
}

}  // namespace tallo
