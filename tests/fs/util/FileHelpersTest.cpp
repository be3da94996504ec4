#include "fs/util/FileHelpers.h"

#include <gtest/gtest.h>

#include "fs/util/Handle.h"
#include "support/ImportSwap.h"
#include "support/TempFolder.h"
#include "util/win/Files.h"

namespace tallo::test {
namespace {

TEST(ReadWholeFile, GivesAllOrNothing) {
  const TempFolder folder;
  uint64_t size = 9;
  EXPECT_STREQ(ReadWholeFile(folder.Write(L"empty").c_str(), &size).get(), "");
  const std::wstring path = folder.Write(L"a", "abc");
  EXPECT_STREQ(ReadWholeFile(path.c_str(), &size).get(), "abc");
  EXPECT_EQ(size, 3u);
  EXPECT_EQ(ReadWholeFile((folder / L"missing").c_str(), &size), nullptr);
  EXPECT_EQ(size, 0u);

  for (const int64_t claimed : {4ll, (1ll << 32) + 3}) {
    const auto swap = SWAP_IMPORT(ThisProgram(), GetFileSizeEx, [&](auto, HANDLE, LARGE_INTEGER* length) {
      length->QuadPart = claimed;
      return TRUE;
    });
    EXPECT_EQ(ReadWholeFile(path.c_str(), &size), nullptr) << claimed;
  }
}

TEST(DeleteFolderRecursive, DeletesATreeAndNothingBesideIt) {
  const TempFolder folder;
  SetFileAttributesW(folder.Write(LR"(tree\a\b\locked)").c_str(), FILE_ATTRIBUTE_READONLY);
  folder.Write(LR"(tree\c\file.txt)");
  folder.Write(L"sibling");
  EXPECT_TRUE(DeleteFolderRecursive((folder / L"tree").c_str()));
  EXPECT_FALSE(FolderExists((folder / L"tree").c_str()));
  EXPECT_TRUE(folder.Read(L"sibling"));
  EXPECT_FALSE(DeleteFolderRecursive((folder / L"tree").c_str()));
}

TEST(DeleteFolderRecursive, RemovesALinkWithoutEnteringIt) {
  const TempFolder folder;
  folder.Write(LR"(tree\link\outside)");
  const std::wstring link = folder / LR"(tree\link)";
  std::vector<std::wstring> removed;
  const auto asLink = SWAP_IMPORT(ThisProgram(), GetFileAttributesW, [&](auto real, LPCWSTR path) {
    return real(path) | (path == link ? FILE_ATTRIBUTE_REPARSE_POINT : 0);
  });
  const auto listedAsLink =
      SWAP_IMPORT(ThisProgram(), FindNextFileW, [](auto real, HANDLE search, WIN32_FIND_DATAW* entry) {
        const BOOL found = real(search, entry);
        if (found && std::wstring_view(entry->cFileName) == L"link") {
          entry->dwFileAttributes |= FILE_ATTRIBUTE_REPARSE_POINT;
        }
        return found;
      });
  const auto record = SWAP_IMPORT(ThisProgram(), RemoveDirectoryW, [&](auto, LPCWSTR path) {
    removed.push_back(path);
    return TRUE;
  });
  DeleteFolderRecursive((folder / L"tree").c_str());
  DeleteFolderRecursive(link.c_str());
  EXPECT_TRUE(folder.Read(LR"(tree\link\outside)"));
  EXPECT_EQ(removed, (std::vector{link, folder / L"tree", link}));
}

TEST(DeleteFolderRecursive, RefusesAnEmptyPathAndABareDrive) {
  const auto noSearch = SWAP_IMPORT(ThisProgram(), FindFirstFileW, [](auto, LPCWSTR pattern, auto) {
    ADD_FAILURE() << "searched " << pattern;
    return INVALID_HANDLE_VALUE;
  });
  for (const wchar_t* path : {L"", L"C:", LR"(\\?\C:)", LR"(\\.\C:)"}) {
    EXPECT_FALSE(DeleteFolderRecursive(path)) << path;
    EXPECT_EQ(GetLastError(), DWORD{ERROR_PATH_NOT_FOUND}) << path;
  }
}

TEST(GetPathOnDiskByHandle, GivesPathsOfAnyLengthWithoutATrailingBackslash) {
  const auto pathOf = [](const std::wstring& path) {
    return GetPathOnDiskByHandle(OpenByMode(path.c_str(), OpenMode::NoAccess, false, 0, 0).get());
  };
  const TempFolder folder;

  EXPECT_EQ(pathOf(LR"(C:\)"), LR"(\\?\C:)");
  EXPECT_EQ(pathOf(folder / L"missing"), L"");
  EXPECT_EQ(TrimRight(LR"(\\)", L"\\"), L"");

  // Wine itself fails on a long one.
  const std::wstring longPath(300, L'x');
  const auto swap = SWAP_IMPORT(
      ThisProgram(), GetFinalPathNameByHandleW, [&](auto, HANDLE, wchar_t* out, DWORD room, DWORD) {
        return static_cast<DWORD>(room > longPath.size() ? longPath.copy(out, room) : longPath.size() + 1);
      });
  EXPECT_EQ(pathOf(folder.path), longPath);
}

}  // namespace
}  // namespace tallo::test
