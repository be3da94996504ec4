#pragma once

#include <objidl.h>

#include <string>
#include <vector>

#include "core/Owner.h"

namespace tallo::test {

// The bytes of a CF_HDROP block.
std::string WideDropList(const std::vector<std::wstring>& paths);
std::string DropListHeader(DWORD namesOffset, bool wide);

// A data object that offers the given bytes as its drop list. It lives in the caller's scope, and counts the
// references to it; each medium that it hands out is one of them.
class Selection final : public IDataObject {
 public:
  explicit Selection(const std::vector<std::wstring>& paths) : Selection(WideDropList(paths), S_OK) {}
  Selection(const std::string& dropList, HRESULT answer);

  STDMETHODIMP QueryInterface(REFIID, void**) override { return E_NOINTERFACE; }
  STDMETHODIMP_(ULONG) AddRef() override { return ++references; }
  STDMETHODIMP_(ULONG) Release() override { return --references; }
  STDMETHODIMP GetData(FORMATETC* format, STGMEDIUM* medium) override;
  STDMETHODIMP GetDataHere(FORMATETC*, STGMEDIUM*) override { return E_NOTIMPL; }
  STDMETHODIMP QueryGetData(FORMATETC*) override { return E_NOTIMPL; }
  STDMETHODIMP GetCanonicalFormatEtc(FORMATETC*, FORMATETC*) override { return E_NOTIMPL; }
  STDMETHODIMP SetData(FORMATETC*, STGMEDIUM*, BOOL) override { return E_NOTIMPL; }
  STDMETHODIMP EnumFormatEtc(DWORD, IEnumFORMATETC**) override { return E_NOTIMPL; }
  STDMETHODIMP DAdvise(FORMATETC*, DWORD, IAdviseSink*, DWORD*) override { return E_NOTIMPL; }
  STDMETHODIMP DUnadvise(DWORD) override { return E_NOTIMPL; }
  STDMETHODIMP EnumDAdvise(IEnumSTATDATA**) override { return E_NOTIMPL; }

  HRESULT answer;
  int references = 0;

 private:
  Owner<HGLOBAL, GlobalFree> block;
};

}  // namespace tallo::test
