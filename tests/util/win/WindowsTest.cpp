#include <gtest/gtest.h>

#include "support/Failures.h"
#include "support/TempFolder.h"
#include "util/win/Files.h"
#include "util/win/Native.h"
#include "util/win/Time.h"
#include "util/win/User.h"

namespace tallo::test {
namespace {

TEST(Time, CountsUnixSecondsWithinTheirRange) {
  SYSTEMTIME now{2024, 1, 0, 1, 0, 0, 0, 999};
  const auto clock = SWAP_IMPORT(ThisProgram(), GetSystemTime, [&](auto, SYSTEMTIME* time) { *time = now; });
  EXPECT_EQ(NowUnixSeconds(), 1'704'067'200u);
  now.wYear = 1969;
  EXPECT_EQ(NowUnixSeconds(), 0u);
  now.wYear = 2107;
  EXPECT_EQ(NowUnixSeconds(), 0u);
}

TEST(Time, FormatsATimestamp) {
  const SYSTEMTIME time{2024, 3, 0, 5, 17, 8, 9, 7};
  EXPECT_EQ(FormatTimestamp(&time), "2024-03-05 17:08:09.007");
  const auto noDate = FAIL_IMPORT(ThisProgram(), GetDateFormatEx, 0, ERROR_INVALID_PARAMETER);
  EXPECT_EQ(FormatTimestamp(&time), "17:08:09.007");
}

TEST(Native, BindingReportsWhatIsMissing) {
  {
    const auto noLibrary = FAIL_IMPORT(ThisProgram(), LoadLibraryA, nullptr, ERROR_MOD_NOT_FOUND);
    EXPECT_FALSE(BindNativeFunctions());
  }
  {
    const auto noFunction = FAIL_IMPORT(ThisProgram(), GetProcAddress, nullptr, ERROR_PROC_NOT_FOUND);
    EXPECT_FALSE(BindNativeFunctions());
    EXPECT_EQ(NowUnixSeconds(), 0u);
  }
  EXPECT_NE(NowUnixSeconds(), 0u);
}

TEST(User, NameAndLanguageAreEmptyOnFailure) {
  EXPECT_NE(GetCurrentUserName(), L"");
  EXPECT_NE(GetUILanguageInfo(LOCALE_SISO639LANGNAME), L"");
  const auto noUser = FAIL_IMPORT(ThisProgram(), GetUserNameW, FALSE, ERROR_ACCESS_DENIED);
  const auto noLanguage = FAIL_IMPORT(ThisProgram(), GetUserPreferredUILanguages, FALSE, ERROR_ACCESS_DENIED);
  EXPECT_EQ(GetCurrentUserName(), L"");
  EXPECT_EQ(GetUILanguageInfo(LOCALE_SISO639LANGNAME), L"");
}

TEST(Files, OnlyALongAbsolutePathGetsTheLongForm) {
  const struct {
    const wchar_t* start;  // Of a path of 260 characters.
    const wchar_t* expected;
  } cases[] = {
      {LR"(C:\)", LR"(\\?\C:\)"},
      {LR"(\\srv\share\)", LR"(\\?\UNC\srv\share\)"},
      {LR"(C:/a\..\b\\)", LR"(\\?\C:\b\)"},
      {LR"(\\?\C:\a\..\)", LR"(\\?\C:\a\..\)"},
      {LR"(\\.\C:\)", LR"(\\.\C:\)"},
      {LR"(C:a\)", LR"(C:a\)"},
      {LR"(\a\)", LR"(\a\)"},
      {LR"(a\)", LR"(a\)"},
  };
  for (const auto& c : cases) {
    const std::wstring rest(260 - std::wcslen(c.start), L'x');
    EXPECT_EQ(LongFormIfNeeded(c.start + rest), c.expected + rest);
    EXPECT_EQ(LongFormIfNeeded(c.start + rest.substr(1)), c.start + rest.substr(1));
  }
}

TEST(Files, NamesAndUniversalNames) {
  EXPECT_STREQ(FindFileName(LR"(C:\dir/file.txt)"), L"file.txt");
  EXPECT_STREQ(FindFileName(LR"(C:\dir\)"), L"");
  EXPECT_STREQ(FindFileName(L"name"), L"name");
  EXPECT_EQ(GetUniversalName(LR"(C:\x)"), LR"(C:\x)");
  EXPECT_EQ(GetUniversalName(nullptr), L"");
}

class Replacing : public testing::Test {
 protected:
  bool Replace() { return WriteFileReplace(target.c_str(), "new", 3); }
  // "target, side file, backup", with "-" for a missing one.
  std::string State() {
    return folder.Read(L"a").value_or("-") + ", " + folder.Read(L"a.new").value_or("-") + ", " +
           folder.Read(L"a.38.tmp").value_or("-");
  }
  // ReplaceFileW's worst failure: the target has already become the backup.
  static ImportSwap FailHalfWay() {
    return SWAP_IMPORT(ThisProgram(), ReplaceFileW,
                       [](auto, LPCWSTR target, LPCWSTR, LPCWSTR backup, auto...) {
                         MoveFileW(target, backup);
                         SetLastError(ERROR_UNABLE_TO_MOVE_REPLACEMENT_2);
                         return FALSE;
                       });
  }

  const TempFolder folder;
  const std::wstring target = folder.Write(L"a", "old");
};

TEST_F(Replacing, CreatesOrReplacesAndLeavesNothingElse) {
  srand(7);
  const int expected = rand();
  srand(7);
  EXPECT_TRUE(Replace());
  EXPECT_EQ(rand(), expected) << "the host's generator was disturbed";
  EXPECT_EQ(State(), "new, -, -");

  DeleteFileW(target.c_str());
  EXPECT_TRUE(Replace());
  EXPECT_EQ(State(), "new, -, -");
  EXPECT_FALSE(WriteFileReplace(folder.path.c_str(), "new", 3));
}

TEST_F(Replacing, AShortWriteKeepsTheTarget) {
  const ImportSwap fullDisk = ShortWrites();
  EXPECT_FALSE(Replace());
  EXPECT_EQ(GetLastError(), DWORD{ERROR_DISK_FULL});
  EXPECT_EQ(State(), "old, ne, -");
}

TEST_F(Replacing, FallsBackToACopy) {
  const ImportSwap failure = FailHalfWay();
  EXPECT_TRUE(Replace());
  EXPECT_EQ(State(), "new, -, -");
}

TEST_F(Replacing, KeepsBothCopiesWhenTheFallbackFailsToo) {
  const ImportSwap failure = FailHalfWay();
  const auto noCopy = FAIL_IMPORT(ThisProgram(), CopyFileW, FALSE, ERROR_DISK_FULL);
  EXPECT_FALSE(Replace());
  EXPECT_EQ(State(), "-, new, old");
}

TEST_F(Replacing, RefusesANameThatWouldBeCut) {
  const std::wstring path = folder.Write(std::wstring(254 - folder.path.size(), L'x'), "old");
  EXPECT_FALSE(WriteFileReplace(path.c_str(), "new", 3));
  EXPECT_EQ(ReadBytes(path), "old");
  EXPECT_TRUE(WriteFileReplace((LR"(\\?\)" + path).c_str(), "new", 3));
  EXPECT_EQ(ReadBytes(path), "new");
}

}  // namespace
}  // namespace tallo::test
