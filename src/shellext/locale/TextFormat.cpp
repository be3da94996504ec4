#include "shellext/locale/TextFormat.h"

#include <cwchar>

#include "shellext/process/Product.h"
#include "util/string/Encoding.h"

namespace tallo {
namespace {

void ReplaceAll(std::wstring& text, std::wstring_view marker, std::wstring_view replacement) {
  for (size_t at = text.find(marker); at != text.npos; at = text.find(marker, at + replacement.size())) {
    text.replace(at, marker.size(), replacement);
  }
}

}  // namespace

MallocPtr<wchar_t> DecodeText(const char* bytes) {
  constexpr std::string_view kByteOrderMark = "\xEF\xBB\xBF";
  std::string_view text = bytes;
  if (text.starts_with(kByteOrderMark)) text.remove_prefix(kByteOrderMark.size());
  return MultiByteToWideAlloc(CP_UTF8, text.data(), text.size(), nullptr);
}

std::wstring TakeLine(const wchar_t*& cursor) {
  constexpr wchar_t kLineEnds[] = L"\r\n";
  std::wstring line(cursor, std::wcscspn(cursor, kLineEnds));
  cursor += line.size();
  cursor += std::wcsspn(cursor, kLineEnds);
  return line;
}

wchar_t* UnescapeLine(wchar_t* text) {
  wchar_t* out = text;
  for (const wchar_t* in = text; *in != 0; ++in) {
    wchar_t c = *in;
    if (c == L'\\' && in[1] != 0) {
      c = *++in;
      c = c == L'n' ? L'\n' : c == L'r' ? L'\r' : c;
    } else if (c == L'|' && in[1] == L'|') {
      c = 0;
      ++in;
    }
    *out++ = c;
  }
  *out = 0;
  return out;
}

void Unescape(std::wstring& line) { line.resize(UnescapeLine(line.data()) - line.data()); }

void DropEndMark(std::wstring& line) {
  if (line.ends_with(L'*')) line.pop_back();
}

void SubstituteAppNames(std::wstring& text) {
  ReplaceAll(text, L"%APPNAME%", kDisplayName);
  ReplaceAll(text, L"%APPSHORTNAME%", kShortName);
}

}  // namespace tallo
