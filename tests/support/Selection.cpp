#include "support/Selection.h"

#include <shlobj.h>

namespace tallo::test {

std::string DropListHeader(DWORD namesOffset, bool wide) {
  const DROPFILES header{namesOffset, {}, FALSE, wide};
  return std::string(reinterpret_cast<const char*>(&header), sizeof header);
}

std::string WideDropList(const std::vector<std::wstring>& paths) {
  std::string bytes = DropListHeader(sizeof(DROPFILES), true);
  for (const std::wstring& path : paths) {
    bytes.append(reinterpret_cast<const char*>(path.c_str()), (path.size() + 1) * sizeof(wchar_t));
  }
  return bytes.append(sizeof(wchar_t), '\0');
}

Selection::Selection(const std::string& dropList, HRESULT answer)
    : answer(answer), block(GlobalAlloc(GMEM_MOVEABLE, dropList.size())) {
  if (void* const bytes = GlobalLock(block.get())) dropList.copy(static_cast<char*>(bytes), dropList.size());
  GlobalUnlock(block.get());
}

HRESULT Selection::GetData(FORMATETC* format, STGMEDIUM* medium) {
  if (format->cfFormat != CF_HDROP || format->tymed != TYMED_HGLOBAL) return DV_E_FORMATETC;
  if (FAILED(answer)) return answer;
  AddRef();
  medium->tymed = TYMED_HGLOBAL;
  medium->hGlobal = block.get();
  medium->pUnkForRelease = this;
  return answer;
}

}  // namespace tallo::test
