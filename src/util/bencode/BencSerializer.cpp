#include "util/bencode/BencSerializer.h"

#include <string_view>

#include "util/string/strfmt.h"

namespace tallo {
namespace {

void Write(GrowBuffer& out, std::string_view bytes) { out.Append(bytes.data(), bytes.size(), 1); }

template <typename Number>
void WriteNumber(GrowBuffer& out, const char* format, Number number) {
  char scratch[64];
  out.Append(scratch, FormatToBuffer(scratch, sizeof scratch, format, number), 1);
}

void WriteString(GrowBuffer& out, std::string_view bytes) {
  WriteNumber(out, "%u:", static_cast<unsigned>(bytes.size()));
  Write(out, bytes);
}

}  // namespace

void SerializeBenc(GrowBuffer& out, const BencValue& value) {
  switch (value.Kind()) {
    case BencKind::Int32:
    case BencKind::Int64:
    case BencKind::OpaqueInteger: WriteNumber(out, "i%Lde", value.Integer()); break;
    case BencKind::String: WriteString(out, value.Bytes()); break;
    case BencKind::List:
      Write(out, "l");
      for (const BencValue& item : value.Items()) SerializeBenc(out, item);
      Write(out, "e");
      break;
    case BencKind::Dictionary:
      Write(out, "d");
      for (const auto& [key, entry] : value.Entries()) {
        WriteString(out, key);
        SerializeBenc(out, entry);
      }
      Write(out, "e");
      break;
    case BencKind::None:
    case BencKind::Blank: break;
  }
}

}  // namespace tallo
