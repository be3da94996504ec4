#pragma once

#include <cstdint>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "util/bencode/BencParser.h"

namespace tallo {

enum class BencKind : uint8_t {
  None = 0,
  Int32 = 1,
  Int64 = 2,
  String = 3,
  List = 4,
  Dictionary = 5,
  Blank = 253,
  OpaqueInteger = 254,  // Written as an integer, but not read by GetInt.
};

// Keys are compared as unsigned bytes up to their first NUL.
struct BencKeyLess {
  using is_transparent = void;
  static const char* Text(const char* key) { return key; }
  static const char* Text(const std::string& key) { return key.c_str(); }
  bool operator()(const auto& a, const auto& b) const { return std::strcmp(Text(a), Text(b)) < 0; }
};

// A bencode value that owns its children. Parsing, copying and freeing do not recurse, so input of any depth
// is safe on a host's stack. A null key stands for the empty key.
class BencValue {
 public:
  using List = std::vector<BencValue>;
  using Dictionary = std::map<std::string, BencValue, BencKeyLess>;

  BencValue() = default;
  // An empty string, list or dictionary, or an integer of the given value.
  explicit BencValue(BencKind kind, int64_t integer = 0);
  explicit BencValue(std::string bytes);
  BencValue(const BencValue& other);
  BencValue(BencValue&& other) noexcept;
  BencValue& operator=(BencValue&& other) noexcept;
  ~BencValue() { Reset(); }

  void Reset() noexcept;
  BencValue* InitDictionary();

  // Reads one list or dictionary and nothing behind it. Any failure leaves the value None.
  bool Parse(IBencParser& parser);

  BencKind Kind() const { return kind; }
  // Each of these needs a value of its kind.
  int64_t Integer() const { return payload.integer; }
  const std::string& Bytes() const { return *payload.bytes; }
  const List& Items() const;
  const Dictionary& Entries() const;

  // Null unless this is a dictionary with that key.
  BencValue* Find(const char* key) const;
  BencValue* Find(const std::string& key) const { return Find(key.c_str()); }
  // 0, or empty, for an entry that is missing or of another kind.
  int64_t GetInt(const char* key) const;
  std::wstring GetWString(const char* key) const;

  // For a dictionary. A key that is already there keeps its value. The result is the value under the key.
  BencValue* Insert(const char* key, BencValue&& value);
  BencValue* InsertInt(const char* key, int value);
  BencValue* InsertWString(const char* key, const wchar_t* text);
  // For a list. The result is valid until the next append.
  BencValue* AppendWString(const wchar_t* text);

 private:
  template <typename Children>
  struct Container;

  union Payload {
    int64_t integer;
    std::string* bytes;
    Container<List>* list;
    Container<Dictionary>* dictionary;
  };

  bool IsContainer() const { return kind == BencKind::List || kind == BencKind::Dictionary; }
  BencValue CopyWithoutChildren() const;
  BencValue& NextToFree();
  void FreeContainer(BencValue& waiting) noexcept;

  bool AssignToken(BencTokenType type, const uint8_t* data, size_t length);
  // These read items until a nested container begins (`child`) or this one ends (null).
  bool ReadListItems(IBencParser& parser, BencValue** child);
  bool ReadDictionaryItems(IBencParser& parser, BencValue** child);

  Payload payload{};
  BencKind kind = BencKind::None;
};

}  // namespace tallo
