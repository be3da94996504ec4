#include <set>

#include "support/ExtensionTest.h"

namespace tallo::test {
namespace {

using namespace std::literals;

class Language : public ExtensionTest {
 protected:
  // The five texts, as a fresh load gives them to a user with this UI language.
  Lines TextsFor(const std::wstring& language) {
    Reload();
    const auto prefer = SWAP_IMPORT(Module(), GetUserPreferredUILanguages,
                                    [&](auto, DWORD, ULONG* count, wchar_t* list, ULONG* size) {
                                      const std::wstring names = language + L"\0fr-FR\0\0"s;
                                      if (list) names.copy(list, *size);
                                      *count = 2;
                                      *size = names.size();
                                      return !language.empty();
                                    });
    const auto handler = Dll().NewMenuHandler();
    Lines texts;
    for (UINT offset = kShare; offset <= kRemoveAll; ++offset) {
      wchar_t text[100] = {};
      EXPECT_EQ(handler->GetCommandString(offset, GCS_HELPTEXTW, nullptr, reinterpret_cast<char*>(text),
                                          std::size(text)),
                S_OK);
      texts.push_back(text);
    }
    return texts;
  }

  void WriteOverride(std::string_view text) const { WriteBytes(LR"(\\?\)" + hostPath + L".lang.txt", text); }
  std::optional<std::string> Report() const { return ReadBytes(hostPath + L".log"); }

  const Lines english = {L"Share with Corvane Tallo", L"Tallo to this device", L"Cancel receiving",
                         L"Remove from this device", L"Remove from all devices"};
};

TEST_F(Language, EachTranslationIsChosenAndComplete) {
  const std::pair<const wchar_t*, const wchar_t*> cases[] = {
      {L"de-AT", L"Mit Corvane Tallo teilen"},       {L"es-ES", L"Compartir con Corvane Tallo"},
      {L"fr-CA", L"Partager avec Corvane Tallo"},    {L"it-IT", L"Condividi con Corvane Tallo"},
      {L"ja-JP", L"Corvane Tallo で共有"},           {L"ko-KR", L"Corvane Tallo로 공유"},
      {L"nl-NL", L"Delen met Corvane Tallo"},        {L"pt-BR", L"Compartilhar com o Corvane Tallo"},
      {L"ru-RU", L"Поделиться через Corvane Tallo"}, {L"zh-CN", L"使用 Corvane Tallo 共享"},
  };
  for (const auto& [language, share] : cases) {
    const Lines texts = TextsFor(language);
    EXPECT_EQ(texts[0], share);
    std::set<std::wstring> distinct(texts.begin(), texts.end());
    distinct.insert(english.begin(), english.end());
    EXPECT_EQ(distinct.size(), 10u) << testing::PrintToString(texts);
  }
}

TEST_F(Language, AnyOtherLanguageGetsEnglish) {
  for (const wchar_t* language : {L"en-US", L"es-MX", L"pt-PT", L"zh-TW", L""}) {
    EXPECT_EQ(TextsFor(language), english) << language;
  }
  EXPECT_FALSE(Report());
}

TEST_F(Language, TheMenuAndItsHelpTextsShowTheTranslation) {
  TextsFor(L"de-DE");
  const DesktopApplication application;
  Selection selection({MakeSynchronisedFolder(temp, L"sync")});
  const ContextMenu menu(Dll(), selection);
  EXPECT_EQ(menu.Entries().at(3).text, L"Von allen Geräten entfernen");

  char text[] = "....................";
  EXPECT_EQ(menu.handler->GetCommandString(kRemoveAll, GCS_HELPTEXTA, nullptr, text, 17), S_OK);
  EXPECT_STREQ(text, "Von allen Ger\xC3\xA4t");
  EXPECT_EQ(menu.handler->GetCommandString(kRemoveAll, GCS_VERBW, nullptr, text, 8), E_INVALIDARG);
  EXPECT_EQ(menu.handler->GetCommandString(0, GCS_HELPTEXTA, nullptr, text, 8), E_INVALIDARG);
}

TEST_F(Language, TheOverrideFileHasTheLastWord) {
  hostPath = temp.Write(std::wstring(240, L'x') + L".exe");
  WriteOverride(
      "\xEF\xBB\xBF\r\n"
      "Share with %APPNAME%\r\n%APPNAME%: \xC3\xA9 *\r\n\r\n"
      "unknown\nCancel receiving\n"
      "Tallo to this device*\n?\n"
      "Tallo to this device\nthe id is taken\n"
      "Cancel receiving\na\\nb\\\n"
      "Remove from this device\ncut||off\n"
      "Remove from all devices");
  EXPECT_EQ(TextsFor(L"de-DE"), (Lines{L"%APPNAME%: \xE9 ", L"Auf dieses Gerät herunterladen", L"a\nb\\",
                                       L"cut", L"Von allen Geräten entfernen"}));
}

TEST_F(Language, TheReportListsUnknownLinesAndUntranslatedTexts) {
  WriteBytes(hostPath + L".log", "an earlier report");
  WriteOverride(
      "a\\n\\r|| *\nx\n"
      "*\nx\n"
      "\xE2\x82\xAC\\*\nx\n"
      "B\nByte\n"
      "Remove from this device\nx\n");
  TextsFor(L"en-US");
  const std::string report = Report().value();
  EXPECT_EQ(report.substr(0, report.find("(reserved 011)")),
            "*******\r\nList of unknown strings in the language file:\r\n*******\r\n"
            "a\\n\\r|| *\r\n*\r\n\xAC\r\n"
            "\r\n\r\n*******\r\nList of strings not found in the language file:\r\n*******\r\n"
            "EB\r\nGB\r\nkB\r\nMB\r\nPB\r\nTB\r\n(reserved 007)\r\n(reserved 008)\r\n(reserved "
            "009)\r\n(reserved 010)||*.*||\r\n");
  EXPECT_NE(report.find("(reserved 256)\r\nCancel receiving\r\nRemove from all devices\r\nTallo to this "
                        "device\r\n(reserved 262)"),
            report.npos);
  EXPECT_TRUE(report.ends_with("(reserved 305)\r\n"));
}

TEST_F(Language, AFileMadeFromTheReportLeavesNothingToReport) {
  WriteOverride("");
  TextsFor(L"en-US");
  const std::string report = Report().value();
  std::string pairs;
  for (size_t start = 67, stop; (stop = report.find('\n', start)) != report.npos; start = stop + 1) {
    pairs += report.substr(start, stop - start) + "translated\n";
  }
  WriteOverride(pairs);
  WriteBytes(hostPath + L".log", "an earlier report");
  EXPECT_EQ(TextsFor(L"en-US")[kCancel - 1], L"translated");
  EXPECT_EQ(Report(), "an earlier report");
}

}  // namespace
}  // namespace tallo::test
