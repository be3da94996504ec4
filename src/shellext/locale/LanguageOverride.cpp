#include "shellext/locale/LanguageOverride.h"

#include "fs/util/FileHelpers.h"
#include "shellext/locale/EnglishTable.h"
#include "shellext/locale/TextFormat.h"
#include "util/string/GrowBuffer.h"
#include "util/string/TranslatedStrings.h"
#include "util/win/Files.h"
#include "util/win/Module.h"

namespace tallo {
namespace {

constexpr std::string_view kUnknownSection =
    "*******\r\nList of unknown strings in the language file:\r\n*******\r\n";
constexpr std::string_view kUntranslatedSection =
    "*******\r\nList of strings not found in the language file:\r\n*******\r\n";

// Lists texts in the line format of the override file, but with one byte for each character.
class Report {
 public:
  // The entries of a section must come together.
  void Add(std::string_view header, std::wstring_view text) {
    if (section != header) {
      if (!section.empty()) Write("\r\n\r\n");
      Write(header);
      section = header;
    }
    char lastPlain = 0;
    for (const wchar_t c : text) {
      switch (c) {
        case L'\0': Write("||"); break;
        case L'\r': Write("\\r"); break;
        case L'\n': Write("\\n"); break;
        default: lastPlain = static_cast<char>(c); Write({&lastPlain, 1});
      }
    }
    if (lastPlain == 0 || lastPlain == '\t' || lastPlain == ' ') Write("*");
    Write("\r\n");
  }

  // An empty report leaves an earlier one in place. A failure is ignored: the host's folder may be read-only.
  void Save() const {
    if (bytes.count != 0) {
      WriteFileReplace((GetModulePath(nullptr) + L".log").c_str(), bytes.data.get(), bytes.count);
    }
  }

 private:
  void Write(std::string_view text) { bytes.Append(text.data(), text.size(), 1); }

  GrowBuffer bytes;
  std::string_view section;
};

void ApplyPairs(const wchar_t* cursor, Report& report) {
  std::bitset<kStringCount> taken;
  std::optional<size_t> current;
  for (bool expectEnglish = true; *cursor != 0;) {
    std::wstring line = TakeLine(cursor);
    if (line.empty()) continue;  // Only the first line can be.
    // The other way round from the archive's files, so an escaped '*' at the end goes too.
    Unescape(line);
    DropEndMark(line);

    if (expectEnglish) {
      current = ClaimId(line, taken);
      if (!current) report.Add(kUnknownSection, line);
    } else if (current && line != L"?") {
      TranslatedStrings[*current] = UpToNul(line);
    }
    expectEnglish = !expectEnglish;
  }
}

}  // namespace

void LoadLanguageOverride(const wchar_t* path) {
  uint64_t size = 0;
  const MallocPtr<char> bytes = ReadWholeFile(path, &size);
  const MallocPtr<wchar_t> text = bytes ? DecodeText(bytes.get()) : nullptr;
  if (!text) return;

  Report report;
  ApplyPairs(text.get(), report);
  for (size_t id = 0; id < kStringCount; ++id) {
    if (TranslatedStrings[id] == UpToNul(EnglishString(id))) {
      report.Add(kUntranslatedSection, EnglishString(id));
    }
  }
  report.Save();
}

}  // namespace tallo
