#pragma once

#include <gtest/gtest.h>

#include "support/DesktopApplication.h"
#include "support/ImportSwap.h"
#include "support/Registry.h"
#include "support/Selection.h"
#include "support/StandInShell.h"

namespace tallo::test {

using Lines = std::vector<std::wstring>;

// Gives each test a fresh load of the DLL, an empty registry, and a folder that is also the user's
// application-data folder and the host program's.
class ExtensionTest : public testing::Test {
 protected:
  ExtensionTest() { Reload(); }

  void Reload(const std::wstring& path = BuiltLibraryPath());
  void Unload() { load.reset(); }
  const Extension& Dll() const { return load->extension; }
  HMODULE Module() const { return Dll().Module(); }
  // A copy of the built DLL in the temporary folder.
  std::wstring CopyLibraryTo(const std::wstring& name) const;

  void SwitchLog(bool on) const { SetSwitch(L"ShellExtLog", on); }
  std::wstring LogText() const;
  // The log's lines without their time and process.
  Lines LogMessages() const;

  const Apartment apartment;
  const TempFolder temp;
  const RegistrySandbox registry;
  const std::wstring logPath = temp / LR"(Corvane Tallo\ShellExtCM.log)";
  std::wstring hostPath = temp / L"host.exe";

 private:
  struct Load {
    Load(const std::wstring& path, const ExtensionTest& test);
    const Extension extension;
    const ImportSwap applicationData;
    const ImportSwap host;
  };
  std::optional<Load> load;
};

}  // namespace tallo::test
