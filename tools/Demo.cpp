// demo PICTURE.png: shows the registered extension at work. scripts/demo registers it and runs this.
#include <fcntl.h>
#include <io.h>

#include <cstdio>
#include <exception>

#include "DemoSheet.h"
#include "support/DesktopApplication.h"
#include "support/Selection.h"
#include "util/string/Encoding.h"

namespace tallo::test {
namespace {

using Names = std::vector<std::wstring>;

void PrintLine(const std::wstring& line) { std::puts(WideToUtf8(line.c_str()).c_str()); }

template <typename Interface>
ComPtr<Interface> Activate(ClassNumber number, REFIID iid) {
  ComPtr<Interface> handler;
  Require(CoCreateInstance(ClassId(number), nullptr, CLSCTX_INPROC_SERVER, iid, &handler) == S_OK,
          "activating the registered class");
  return handler;
}

// A selection within the sample folder, and its menu.
struct RightClick {
  RightClick(const TempFolder& temp, const Names& names)
      : selection(FullPaths(temp, names)),
        menu(Activate<IContextMenu>(kMachineMenu, IID_IContextMenu), &selection) {
    Require(SUCCEEDED(menu.Query()), "building a menu");
  }

  static Names FullPaths(const TempFolder& temp, Names names) {
    for (std::wstring& name : names) name = temp / name;
    return names;
  }

  Selection selection;
  ContextMenu menu;
};

void PrintMenu(const TempFolder& temp, const std::wstring& title, const Names& names) {
  PrintLine(L"\nRight-click on " + title);
  for (const MenuEntry& entry : RightClick(temp, names).menu.Entries()) {
    PrintLine(L"    " + entry.text + (entry.enabled ? L"" : L"  (greyed)"));
  }
}

void PrintCommand(const TempFolder& temp, DesktopApplication& application, const Names& names) {
  const RightClick click(temp, names);
  PrintLine(L"\nChoosing \"" + click.menu.Entries().at(1).text +
            L"\" for two placeholders; the application receives");
  const Invocation invocation = click.menu.Invoke(kDownload);
  Require(invocation.result == S_OK, "invoking the command");
  const std::vector<std::string> messages = application.ReceiveBatch();
  invocation.WaitForSender();
  Require(messages.size() == names.size(), "receiving the command");
  for (const std::string& message : messages) PrintLine(L"    " + Utf8ToWide(message));
}

void SavePicture(const TempFolder& temp, const Names& allCommands, const std::wstring& path) {
  const struct {
    const wchar_t* caption;
    int progress;
    bool isFolder;
  } states[] = {{L"idle", -1, false}, {L"0 %", 0, false},     {L"25 %", 25, false},
                {L"60 %", 60, false}, {L"100 %", 100, false}, {L"folder, 40 %", 40, true}};
  std::vector<IconSample> icons;
  for (const auto& [caption, progress, isFolder] : states) {
    const std::wstring placeholder = MakePlaceholder(temp, LR"(Work\Sample.txt.cvtl)", progress, isFolder);
    const Icons extracted =
        ExtractIcons(Activate<IExtractIconW>(kMachineIcon, IID_IExtractIconW), placeholder);
    Require(extracted.result == S_OK, "extracting an icon");
    icons.push_back({caption, Picture(extracted.large), Picture(extracted.small)});
  }

  // The first two commands have the same image.
  const RightClick click(temp, allCommands);
  const std::vector<MenuEntry> entries = click.menu.Entries();
  std::vector<MenuImageSample> images;
  for (const wchar_t* caption :
       {L"share, download", L"cancel", L"remove from this device", L"remove from all devices"}) {
    images.push_back({caption, Picture(entries.at(images.size() + 1).image)});
  }
  SaveDemoSheet(path, icons, images);
}

void RunDemo(const std::wstring& picturePath) {
  const Apartment apartment;
  const TempFolder temp;
  const std::wstring outside = L"Letter.txt", file = LR"(Work\Notes.txt)", folder = LR"(Work\Drafts)";
  const std::wstring idle = LR"(Work\Report.txt.cvtl)", photos = LR"(Work\Photos.cvtl)",
                     busy = LR"(Work\Film.avi.cvtl)";
  PrintLine(L"Sample synchronised folder: " + MakeSynchronisedFolder(temp, L"Work"));
  temp.Write(outside);
  temp.Write(file);
  temp.MakeFolder(folder);
  MakePlaceholder(temp, idle);
  MakePlaceholder(temp, photos, -1, true);
  MakePlaceholder(temp, busy, 60);
  DesktopApplication application;

  PrintMenu(temp, L"a file outside it", {outside});
  PrintMenu(temp, L"a downloaded file", {file});
  PrintMenu(temp, L"a placeholder", {idle});
  PrintMenu(temp, L"a folder and a placeholder that is downloading", {folder, busy});
  PrintCommand(temp, application, {idle, photos});
  SavePicture(temp, {folder, busy}, picturePath);
}

}  // namespace
}  // namespace tallo::test

int wmain(int argumentCount, wchar_t** arguments) {
  _setmode(_fileno(stdout), _O_BINARY);
  try {
    tallo::test::RunDemo(argumentCount > 1 ? arguments[1] : L"demo.png");
    return 0;
  } catch (const std::exception& error) {
    std::fprintf(stderr, "demo: %s\n", error.what());
    return 1;
  }
}
