// The library's entry point and the exports that Exports.def lists.
#include <shlwapi.h>

#include <cwchar>

#include "shellext/ClassFactory.h"
#include "shellext/Registration.h"
#include "shellext/icon/ShellFileIcon.h"
#include "shellext/menu/ShellContextMenu.h"
#include "shellext/process/Once.h"
#include "shellext/process/ProcessState.h"
#include "shellext/process/Product.h"
#include "util/win/Module.h"

using namespace tallo;

namespace {

Once classRequestSeen;

}  // namespace

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, void*) {
  if (reason == DLL_PROCESS_ATTACH) moduleHandle = instance;
  if (reason == DLL_PROCESS_DETACH) ShellLogger::DestroyInstance();
  return TRUE;
}

STDAPI DllGetClassObject(REFCLSID clsid, REFIID iid, void** out) {
  *out = nullptr;
  return Guarded([&] {
    classRequestSeen.Run([] {
      modulePath = GetModulePath(moduleHandle);
      ShellLogger::CreateInstance();
    });
    if (clsid == ClassIdOf(kUserMenuClass) || clsid == ClassIdOf(kMachineMenuClass)) {
      return CreateComObject<ClassFactory<ShellContextMenu>>(iid, out);
    }
    if (clsid == ClassIdOf(kUserIconClass) || clsid == ClassIdOf(kMachineIconClass)) {
      return CreateComObject<ClassFactory<ShellFileIcon>>(iid, out);
    }
    return CLASS_E_CLASSNOTAVAILABLE;
  });
}

// The command line "S" asks for the whole machine instead of the current user.
STDAPI DllInstall(BOOL install, const wchar_t* cmdLine) {
  return Guarded([&] {
    if (cmdLine && std::wcscmp(cmdLine, L"S") == 0) registryRoot = HKEY_LOCAL_MACHINE;
    return (install ? RegisterExtension() : UnregisterExtension()) ? S_OK : E_FAIL;
  });
}

// Registration needs to know its scope, so it is DllInstall's work alone.
STDAPI DllRegisterServer() { return S_OK; }

STDAPI DllUnregisterServer() { return S_OK; }

STDAPI GetExtVersion(int* version) {
  *version = kVersionMajor;
  return S_OK;
}
