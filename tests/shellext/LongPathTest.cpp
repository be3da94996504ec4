// Wine opens names of any length, so these tests hold the DLL to the limit that Windows sets.
#include "support/ExtensionTest.h"

namespace tallo::test {
namespace {

// For a function whose first argument is a name. That may have the long form only where it needs it.
auto Limited(auto refusal) {
  // The trailing return type is that of the real function, so that a refusal such as 0 converts to
  // it; two return statements of different types would not compile with a deduced one.
  return [=](auto real, LPCWSTR name, auto... rest) -> decltype(real(name, rest...)) {
    constexpr std::wstring_view kPrefix = LR"(\\?\)";
    const std::wstring_view text = name;
    if (text.starts_with(kPrefix)) {
      // Below 260 characters the prefix isn't needed, so it counts as a mistake there. MAX_PATH
      // includes the terminating null, and 259 is thus the longest plain name.
      EXPECT_GE(text.size(), kPrefix.size() + MAX_PATH) << name;
    } else if (text.size() >= MAX_PATH) {
      SetLastError(ERROR_PATH_NOT_FOUND);
      return refusal;
    }
    return real(name, rest...);
  };
}

// The swaps last as long as the fixture, so the names that the DLL passes to these four functions
// go through Limited during a whole test.
class LongPath : public ExtensionTest {
 protected:
  LongPath() { MakeSynchronisedFolder(temp, L"sync"); }

  // A name in `folder` whose full path has this length.
  std::wstring NameOfLength(size_t length, const std::wstring& folder, const std::wstring& end = L"") const {
    // A component may have at most 255 characters, so the name is split by a folder of 100.
    // `length` has to be at least that of the folder part and `end` together, or the unsigned
    // subtraction wraps round.
    std::wstring name = folder + L'\\' + std::wstring(100, L'x') + L'\\';
    return name + std::wstring(length - (temp / name).size() - end.size(), L'y') + end;
  }

  std::string MenuOf(const std::wstring& path) const {
    Selection selection({path});
    return ContextMenu(Dll(), selection).Summary();
  }

  std::vector<uint32_t> IconOf(const std::wstring& path) const {
    const Icons icons = ExtractIcons(Dll().NewIconHandler(), path, 0);
    return icons.result == S_OK ? Picture(icons.small).pixels : std::vector<uint32_t>();
  }

  DesktopApplication application;
  const ImportSwap open = SWAP_IMPORT(Module(), CreateFileW, Limited(INVALID_HANDLE_VALUE));
  const ImportSwap search = SWAP_IMPORT(Module(), FindFirstFileExW, Limited(INVALID_HANDLE_VALUE));
  const ImportSwap attributes = SWAP_IMPORT(Module(), GetFileAttributesW, Limited(INVALID_FILE_ATTRIBUTES));
  const ImportSwap systemIcon = SWAP_IMPORT(Module(), SHGetFileInfoW, Limited(0));
};

TEST_F(LongPath, ADownloadShowsInTheMenuAndInTheIcon) {
  // Where firstTooLong comes from: the path, a colon and the 17 characters of com.corvane.Tallo
  // reach 260 at 242 + 1 + 17. For the folder, .cvtl gives way to the longer .hmt2fldr: 256 - 5 +
  // 9 = 260.
  const struct {
    const wchar_t* stream;
    std::string content;
    size_t firstTooLong;  // The length of the item's path from which a name derived from it is too long.
    bool isFolder = false;
  } cases[] = {
      {L"com.corvane.Tallo", "d10:hmt_statusi40ee", 242},
      {L"com.hathermoor.tallo", "d10:hmt_statusi40ee", 239},
      {L"DEZAVUV", {40, 0, 0, 0, 0, 0, 0, 0}, 252},
      {L"com.corvane.Tallo", "d10:hmt_statusi40e8:hmt_typei2ee", 256, true},
  };
  for (const auto& c : cases) {
    const auto expected = IconOf(MakePlaceholder(temp, LR"(sync\short.cvtl)", 40, c.isFolder));
    ASSERT_FALSE(expected.empty());
    for (const size_t length : {c.firstTooLong - 1, c.firstTooLong, size_t{259}, size_t{260}}) {
      SCOPED_TRACE(testing::Message() << c.stream << " at " << length);
      const std::wstring name = NameOfLength(length, LR"(sync\)" + std::to_wstring(&c - cases), L".cvtl");
      const std::wstring path = temp.Write(name);
      temp.Write(name + L':' + c.stream, c.content);
      EXPECT_EQ(MenuOf(path), "share cancel (remove-all)");
      // From 260 on only the menu is compared.
      EXPECT_TRUE(length >= MAX_PATH || IconOf(path) == expected);
    }
  }
}

TEST_F(LongPath, ASynchronisedFolderIsFoundAndRead) {
  // An idle placeholder here has no ring; if the folder were not recognised, a grey one would
  // spoil the comparison.
  const auto withoutRing = IconOf(MakePlaceholder(temp, LR"(sync\a.cvtl)"));
  ASSERT_FALSE(withoutRing.empty());
  const struct {
    const wchar_t* source;
    size_t firstTooLong;
  } cases[] = {{L"FolderType", 242}, {L"ID:com.corvane.Tallo", 232}, {L"ID:_TYPE", 244}};
  for (const auto& c : cases) {
    // From 250 on, the marker's name is too long as well.
    for (const size_t length : {c.firstTooLong - 1, c.firstTooLong, size_t{249}, size_t{250}, size_t{260}}) {
      SCOPED_TRACE(testing::Message() << c.source << " at " << length);
      const std::wstring name = NameOfLength(length, std::to_wstring(&c - cases));
      temp.Write(name + LR"(\.tallo\ID)");
      temp.Write(name + LR"(\.tallo\)" + c.source, kSelectiveFolder);
      const std::wstring idle = MakePlaceholder(temp, name + LR"(\a.cvtl)");
      EXPECT_EQ(MenuOf(temp / name), "share download remove-here remove-all");
      EXPECT_EQ(MenuOf(idle), "share download remove-all");
      EXPECT_TRUE(idle.size() >= MAX_PATH || IconOf(idle) == withoutRing);
    }
  }
}

TEST_F(LongPath, AMessageKeepsThePathAsTheHostGaveIt) {
  const std::wstring path = MakePlaceholder(temp, NameOfLength(300, L"sync", L".cvtl"), 40);
  Selection selection({path});
  const Invocation invocation = ContextMenu(Dll(), selection).Invoke(kCancel);
  EXPECT_EQ(application.ReceiveBatch(),
            std::vector{"d6:actioni4e4:lasti1e4:path300:" + std::string(path.begin(), path.end()) + "e"});
  invocation.WaitForSender();
}

}  // namespace
}  // namespace tallo::test
