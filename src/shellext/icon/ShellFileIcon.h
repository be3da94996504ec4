#pragma once

#include <shlobj.h>

#include <string>

#include "core/Owner.h"
#include "shellext/process/ComObject.h"
#include "shellext/process/GdiplusShare.h"

namespace tallo {

// The icon handler of placeholders: the faded icon of the real item, under a ring that shows the download.
class ShellFileIcon final : public ComObject<IPersistFile, IExtractIconW> {
 public:
  ~ShellFileIcon() override;

  // IPersistFile
  STDMETHODIMP GetClassID(CLSID*) noexcept override { return E_NOTIMPL; }
  STDMETHODIMP IsDirty() noexcept override { return E_NOTIMPL; }
  STDMETHODIMP Load(const wchar_t* pszFileName, DWORD dwMode) noexcept override;
  STDMETHODIMP Save(const wchar_t*, BOOL) noexcept override { return E_NOTIMPL; }
  STDMETHODIMP SaveCompleted(const wchar_t*) noexcept override { return E_NOTIMPL; }
  STDMETHODIMP GetCurFile(wchar_t**) noexcept override { return E_NOTIMPL; }

  // IExtractIconW
  STDMETHODIMP GetIconLocation(UINT uFlags, wchar_t* pszIconFile, UINT cchMax, int* piIndex,
                               UINT* pwFlags) noexcept override;
  STDMETHODIMP Extract(const wchar_t* pszFile, UINT nIconIndex, HICON* phiconLarge, HICON* phiconSmall,
                       UINT nIconSize) noexcept override;

 private:
  void* FindInterface(REFIID iid) noexcept override;
  // In the size of the system's jumbo or small icons; the shell scales it. Null when it cannot be made.
  UniqueIcon ComposeIcon(const std::wstring& path, bool large) const;

  GdiplusShare gdiplus;
  wchar_t fileName[MAX_PATH] = {};
};

}  // namespace tallo
