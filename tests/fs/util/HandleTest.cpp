#include <gtest/gtest.h>

#include <thread>

#include "fs/util/FileHandle.h"
#include "fs/util/StreamHandle.h"
#include "support/Failures.h"
#include "support/NativeQuery.h"
#include "support/TempFolder.h"

namespace tallo::test {
namespace {

class Handles : public testing::Test {
 protected:
  // The stream "s" of the file "a", as handles name it.
  std::shared_ptr<TalloHandle> Stream() { return CreateHandle(streamPath, HandleType::Stream); }

  const TempFolder folder;
  const std::wstring path = folder.Write(L"a", "abc");
  const std::wstring streamPath = folder / LR"(a\s)";
};

TEST_F(Handles, TheFactoryMakesEachKindClosed) {
  for (const auto& [type, kind] : {std::pair{1, 1}, {2, 2}, {3, 3}, {4, 1}, {5, 5}}) {
    const auto handle = CreateHandle(LR"(C:\dir\file\name)", HandleType{type});
    EXPECT_EQ(handle->GetType(), HandleType{kind});
    EXPECT_EQ(handle->GetName(), L"name");
    EXPECT_EQ(handle->GetFullPath(), kind == 5 ? LR"(C:\dir\file:name)" : LR"(C:\dir\file\name)");
    EXPECT_FALSE(handle->IsOpen());
  }
  EXPECT_FALSE(StreamHandle(PathVector(L"", 0)).Open(OpenMode::Read));
}

TEST_F(Handles, EachModeOpensAsItSays) {
  const struct {
    OpenMode mode;
    const char* afterWritingX;  // Null: an existing file does not open.
    bool createsMissing;
    bool opensFolder;
  } cases[] = {
      {OpenMode::Read, "abc", false, false},       {OpenMode::ReadWrite, "xbc", true, false},
      {OpenMode::Truncate, "x", true, false},      {OpenMode::NoAccess, "abc", false, true},
      {OpenMode::Append, "abcx", true, false},     {OpenMode::Update, "xbc", false, true},
      {OpenMode::CreateNew, nullptr, true, false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(static_cast<int>(c.mode));
    FileHandle existing(folder.Write(L"a", "abc"));
    EXPECT_EQ(existing.Open(c.mode), c.afterWritingX != nullptr);
    existing.Write("x", 1);
    EXPECT_EQ(ReadBytes(path), c.afterWritingX ? c.afterWritingX : "abc");

    FileHandle missing(folder / std::to_wstring(static_cast<int>(c.mode)));
    EXPECT_EQ(missing.Open(c.mode), c.createsMissing);
    EXPECT_EQ(missing.lastError, c.createsMissing ? 0 : ERROR_FILE_NOT_FOUND);
    EXPECT_EQ(missing.mode, c.mode);
    EXPECT_EQ(FolderHandle(folder.path).Open(c.mode), c.opensFolder);
  }
}

TEST_F(Handles, FilesAndStreamsTransferAlike) {
  for (const auto& handle : {CreateHandle(path, HandleType::File), Stream()}) {
    SCOPED_TRACE(handle->GetFullPath());
    char buffer[8];
    IoResult result{9, 9};
    EXPECT_EQ(handle->ReadAt(buffer, 1, 0, &result), 0u);
    EXPECT_TRUE(result.error == 0 && result.count == 0 && !handle->Seek(0) && !handle->CancelIo());
    EXPECT_FALSE(handle->Flush(&result));
    EXPECT_EQ(result.error, ERROR_INVALID_HANDLE);

    ASSERT_TRUE(handle->Open(OpenMode::Truncate));
    EXPECT_EQ(handle->Write("hello", 5), 5u);
    EXPECT_EQ(handle->WriteAt("J", 1, 0), 1u);
    EXPECT_EQ(handle->WriteAt("!", 1, TalloHandle::kAtEnd), 1u);
    EXPECT_TRUE(handle->Seek(0) && handle->Flush());
    EXPECT_EQ(std::string_view(buffer, handle->Read(buffer, sizeof buffer)), "Jello!");

    EXPECT_EQ(handle->ReadAt(buffer, 1, 1ull << 32, &result), 0u);
    EXPECT_EQ(std::string_view(buffer, handle->ReadAt(buffer, 2, 1, &result)), "el");
    EXPECT_TRUE(result.error == ERROR_HANDLE_EOF && result.count == 2) << "the earlier error survives";

    EXPECT_TRUE(handle->SetSize(2));
    handle->Close();
    EXPECT_EQ(handle->lastError, 0);
    EXPECT_EQ(handle->GetSize(), 2u);
  }
}

TEST_F(Handles, AStreamIsApartFromItsFile) {
  const auto stream = Stream();
  IoResult result;
  EXPECT_EQ(stream->GetSize(&result), 0u);
  EXPECT_TRUE(result.error == ERROR_FILE_NOT_FOUND && stream->lastError == 0);

  folder.Write(L"a:s", "data");
  ASSERT_TRUE(stream->Open(OpenMode::Read));
  EXPECT_TRUE(stream->Write("x", 1) == 0 && stream->lastError == 0);
  EXPECT_TRUE(!stream->SetSize(0) && stream->lastError == ERROR_INVALID_HANDLE);
  EXPECT_TRUE(!stream->SetAttributes(0) && stream->lastError == ERROR_NOT_SUPPORTED);
  stream->Close();
  EXPECT_TRUE(stream->Delete(false));
  EXPECT_FALSE(folder.Read(L"a:s"));
  EXPECT_EQ(ReadBytes(path), "abc");
}

TEST_F(Handles, AReadOnlyAttributeGivesWayToWritingAndDeleting) {
  FileHandle file(path);
  const auto isReadOnly = [&] { return bool(GetFileAttributesW(path.c_str()) & FILE_ATTRIBUTE_READONLY); };
  ASSERT_TRUE(file.SetAttributes(FILE_ATTRIBUTE_READONLY));
  {
    // Wine lets root open a read-only file for writing.
    const auto deny = SWAP_IMPORT(ThisProgram(), CreateFileW, [&](auto real, auto... arguments) {
      if (!isReadOnly()) return real(arguments...);
      SetLastError(ERROR_ACCESS_DENIED);
      return INVALID_HANDLE_VALUE;
    });
    EXPECT_TRUE(!file.Open(OpenMode::Read) && isReadOnly());
    EXPECT_TRUE(file.Open(OpenMode::ReadWrite) && file.lastError == 0 && !isReadOnly());
  }
  ASSERT_TRUE(file.SetAttributes(FILE_ATTRIBUTE_READONLY));
  EXPECT_FALSE(file.IsDeletePending());
  EXPECT_TRUE(file.Delete(false));

  const FakeNativeQuery deleted(FakeNativeQuery::DeletePending);
  EXPECT_TRUE(file.IsDeletePending());
  file.Close();
  EXPECT_FALSE(file.IsDeletePending() || ReadBytes(path));
}

TEST_F(Handles, CopiesBetweenFilesAndStreams) {
  FileHandle copy(folder / L"copy");
  EXPECT_TRUE(Stream()->CopyFrom(folder.Write(L"b", "from b"), HandleType::File));
  EXPECT_TRUE(copy.CopyFrom(streamPath, HandleType::Stream));
  EXPECT_EQ(folder.Read(L"copy"), "from b");
  EXPECT_TRUE(copy.CopyFrom(path, HandleType::File));
  EXPECT_TRUE(Stream()->CopyFrom(copy.path, HandleType::OtherFile));
  EXPECT_EQ(folder.Read(L"a:s"), "abc");
  EXPECT_FALSE(copy.CopyFrom(path, HandleType::OtherFile));
}

TEST_F(Handles, AFailedCopyIsReportedAndSparesTheDestination) {
  const std::wstring source = folder / LR"(b\source)";
  for (const auto& destination : {CreateHandle(path, HandleType::File), Stream()}) {
    const std::wstring name = destination->GetFullPath();
    SCOPED_TRACE(name);
    WriteBytes(name, "kept");
    EXPECT_FALSE(destination->CopyFrom(folder / LR"(b\missing)", HandleType::Stream));
    folder.Write(L"b:source", "data");
    {
      const auto unreadable = FAIL_IMPORT(ThisProgram(), ReadFile, FALSE, ERROR_CRC);
      EXPECT_FALSE(destination->CopyFrom(source, HandleType::Stream));
    }
    EXPECT_EQ(ReadBytes(name), "kept");
    {
      const ImportSwap fullDisk = ShortWrites();
      EXPECT_FALSE(destination->CopyFrom(source, HandleType::Stream));
    }
    folder.Write(L"b:source", "");
    EXPECT_FALSE(destination->CopyFrom(source, HandleType::Stream));
    EXPECT_EQ(ReadBytes(name), "") << "an empty source empties the destination";
  }
}

TEST_F(Handles, SetsTimesOpenOrClosed) {
  FileHandle file(path);
  EXPECT_TRUE(file.Open(OpenMode::Update) && file.SetTimes(1'600'000'000, TalloHandle::kKeepTime));
  EXPECT_EQ(file.GetModificationTime(), 1'600'000'000);
  FolderHandle closed(folder.MakeFolder(L"sub"));
  EXPECT_TRUE(closed.SetTimes(1'500'000'000, TalloHandle::kKeepTime));
  EXPECT_EQ(closed.GetModificationTime(), 1'500'000'000);

  IoResult result;
  EXPECT_FALSE(FileHandle(folder / L"missing").SetTimes(0, 0, &result));
  EXPECT_EQ(result.error, ERROR_FILE_NOT_FOUND);

  // Wine cannot set a creation time.
  std::vector<DWORD> created;
  const auto record =
      SWAP_IMPORT(ThisProgram(), SetFileTime, [&](auto, HANDLE, const FILETIME* time, auto...) {
        created.push_back(time ? time->dwLowDateTime : 0);
        return TRUE;
      });
  file.SetTimes(5, TalloHandle::kKeepTime);
  file.SetTimes(5, 0);
  EXPECT_EQ(created, (std::vector<DWORD>{0, 0xD53E8000}));
}

TEST_F(Handles, CreateAndValidData) {
  FileHandle file(path);
  EXPECT_TRUE(file.Create(false) && !file.IsOpen());
  EXPECT_EQ(ReadBytes(path), "");

  IoResult result;
  ASSERT_TRUE(file.Open(OpenMode::Update));
  const auto noPrivilege = FAIL_IMPORT(ThisProgram(), SetFileValidData, FALSE, ERROR_PRIVILEGE_NOT_HELD);
  EXPECT_FALSE(file.SetValidData(7, &result));
  EXPECT_EQ(result.error, ERROR_PRIVILEGE_NOT_HELD);
  EXPECT_EQ(file.GetSize(), 7u);
}

TEST_F(Handles, FoldersAndLinks) {
  FolderHandle sub(folder / L"sub");
  EXPECT_TRUE(sub.Create(false) && sub.Create(false));
  folder.Write(LR"(sub\file)");
  EXPECT_TRUE(!sub.Delete(false) && sub.lastError == ERROR_DIR_NOT_EMPTY);
  EXPECT_TRUE(sub.Delete(true));

  FolderHandle overFile(path);
  EXPECT_FALSE(overFile.Create(false));
  EXPECT_EQ(overFile.lastError, ERROR_ALREADY_EXISTS);

  SymlinkHandle link(folder / L"link");
  EXPECT_EQ(link.Write(L"abc", 99), 3u);
  EXPECT_EQ(link.Write(nullptr, 99), 0u);
}

TEST_F(Handles, CountsTransfersPerThreadOnlyWhenAsked) {
  FileHandle file(path);
  file.lock = std::make_unique<CriticalSection>();
  ASSERT_TRUE(file.Open(OpenMode::Update));
  const ThreadIoStats* stats = nullptr;
  std::thread([&] {
    char buffer[8];
    file.Write("uncounted", 9);
    file.skipAccounting = false;
    GetThreadIoStats()->gate = true;
    file.Write("12", 2);
    file.ReadAt(buffer, 5, 0);
    stats = GetThreadIoStats();
  }).join();
  EXPECT_TRUE(stats->bytesWritten == 2 && stats->bytesRead == 5 && stats->firstActivityTick != 0);
  EXPECT_EQ(GetThreadIoStats()->bytesWritten, 0);
  EXPECT_EQ(file.lock->get()->RecursionCount, 0);
}

TEST(HandleDeathTest, ProgrammingErrorsNameTheirSite) {
  EXPECT_DEATH(CreateHandle(L"a", HandleType{6}), "assert failed fs/util/Handle:50 ");
  FileHandle open(LR"(C:\)");
  ASSERT_TRUE(open.Open(OpenMode::NoAccess));
  EXPECT_DEATH(open.Create(false), "assert failed fs/util/Handle:719 ");
}

}  // namespace
}  // namespace tallo::test
