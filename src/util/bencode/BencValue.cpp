#include "util/bencode/BencValue.h"

#include <new>
#include <utility>

#include "util/string/Encoding.h"

namespace tallo {
namespace {

struct Token {
  explicit Token(IBencParser& parser) { type = parser.NextToken(&data, &length); }

  BencTokenType type;
  const uint8_t* data = nullptr;
  size_t length = 0;
};

// An optional '-' and the digits that follow it. Saturates; no digits give 0.
int64_t ToInteger(const uint8_t* text, size_t length) {
  const uint8_t* const end = text + length;
  if (length == 0 || *text != '-') return static_cast<int64_t>(ReadDecimal(text, end, INT64_MAX));
  return static_cast<int64_t>(0 - ReadDecimal(++text, end, uint64_t{1} << 63));
}

std::string ToBytes(const uint8_t* data, size_t length) {
  return std::string(reinterpret_cast<const char*>(data), length);
}

}  // namespace

template <typename Children>
struct BencValue::Container {
  Children children;
  // Chains the containers that wait to be freed, so that freeing needs neither stack nor memory.
  BencValue nextToFree;
};

BencValue::BencValue(BencKind kind, int64_t integer) : kind(kind) {
  switch (kind) {
    case BencKind::Int32: payload.integer = static_cast<int32_t>(integer); break;
    case BencKind::Int64:
    case BencKind::OpaqueInteger: payload.integer = integer; break;
    case BencKind::String: payload.bytes = new std::string; break;
    case BencKind::List: payload.list = new Container<List>; break;
    case BencKind::Dictionary: payload.dictionary = new Container<Dictionary>; break;
    case BencKind::None:
    case BencKind::Blank: break;
  }
}

BencValue::BencValue(std::string bytes) : BencValue(BencKind::String) { *payload.bytes = std::move(bytes); }

BencValue::BencValue(const BencValue& other) : BencValue(other.CopyWithoutChildren()) {
  std::vector<std::pair<const BencValue*, BencValue*>> unfilled;
  const auto fillLater = [&](const BencValue& source, BencValue& copy) {
    if (source.IsContainer()) unfilled.emplace_back(&source, &copy);
  };

  fillLater(other, *this);
  while (!unfilled.empty()) {
    const auto [source, copy] = unfilled.back();
    unfilled.pop_back();
    if (source->kind == BencKind::List) {
      List& items = copy->payload.list->children;
      items.reserve(source->Items().size());  // The addresses noted below must not move.
      for (const BencValue& item : source->Items()) {
        fillLater(item, items.emplace_back(item.CopyWithoutChildren()));
      }
    } else {
      Dictionary& entries = copy->payload.dictionary->children;
      for (const auto& [key, value] : source->Entries()) {
        fillLater(value, entries.emplace_hint(entries.end(), key, value.CopyWithoutChildren())->second);
      }
    }
  }
}

BencValue BencValue::CopyWithoutChildren() const {
  if (kind == BencKind::String) return BencValue(Bytes());
  return BencValue(kind, IsContainer() ? 0 : Integer());
}

BencValue::BencValue(BencValue&& other) noexcept
    : payload(std::exchange(other.payload, {})), kind(std::exchange(other.kind, BencKind::None)) {}

BencValue& BencValue::operator=(BencValue&& other) noexcept {
  // `other` may be one of this value's children, so it is taken before the old payload goes.
  BencValue taken(std::move(other));
  std::swap(payload, taken.payload);
  std::swap(kind, taken.kind);
  return *this;
}

// Left to their destructors, nested containers would be freed by recursion as deep as the input. Instead,
// those still to be freed form a chain: this value is its head, each holds the next in `nextToFree`, and a
// None ends it. Every turn takes the first one off and frees it, which puts its own containers on the chain.
void BencValue::Reset() noexcept {
  if (kind == BencKind::String) delete payload.bytes;
  while (IsContainer()) {
    BencValue current(std::move(*this));
    *this = std::move(current.NextToFree());
    current.FreeContainer(*this);
  }
  payload = {};
  kind = BencKind::None;
}

BencValue& BencValue::NextToFree() {
  return kind == BencKind::List ? payload.list->nextToFree : payload.dictionary->nextToFree;
}

// Frees one level, of a container that is off the chain. The containers among its children first move to the
// front of the chain `waiting` and leave None behind. So the destructors that `delete` runs meet only
// strings, integers and None, and go no deeper.
void BencValue::FreeContainer(BencValue& waiting) noexcept {
  const auto postpone = [&](BencValue& child) {
    if (!child.IsContainer()) return;
    child.NextToFree() = std::move(waiting);
    waiting = std::move(child);
  };
  if (std::exchange(kind, BencKind::None) == BencKind::List) {
    for (BencValue& item : payload.list->children) postpone(item);
    delete payload.list;
  } else {
    for (auto& [key, value] : payload.dictionary->children) postpone(value);
    delete payload.dictionary;
  }
}

BencValue* BencValue::InitDictionary() { return &(*this = BencValue(BencKind::Dictionary)); }

bool BencValue::Parse(IBencParser& parser) {
  Reset();
  BencValue root;
  const Token first(parser);
  if (!root.AssignToken(first.type, first.data, first.length) || !root.IsContainer()) return false;

  constexpr size_t kOrdinaryDepth = 16;
  std::vector<BencValue*> open;
  open.reserve(kOrdinaryDepth);
  open.push_back(&root);
  while (!open.empty()) {
    BencValue& top = *open.back();
    BencValue* child = nullptr;
    const bool read = top.kind == BencKind::List ? top.ReadListItems(parser, &child)
                                                 : top.ReadDictionaryItems(parser, &child);
    if (!read) return false;
    if (child) {
      open.push_back(child);
    } else {
      open.pop_back();
    }
  }
  *this = std::move(root);
  return true;
}

bool BencValue::AssignToken(BencTokenType type, const uint8_t* data, size_t length) {
  switch (type) {
    case BencTokenType::Integer: *this = BencValue(BencKind::Int64, ToInteger(data, length)); return true;
    case BencTokenType::String: *this = BencValue(ToBytes(data, length)); return true;
    case BencTokenType::ListStart: *this = BencValue(BencKind::List); return true;
    case BencTokenType::DictionaryStart: InitDictionary(); return true;
    default: return false;
  }
}

bool BencValue::ReadListItems(IBencParser& parser, BencValue** child) {
  for (*child = nullptr; !*child;) {
    const Token token(parser);
    if (token.type == BencTokenType::End) break;
    BencValue& item = payload.list->children.emplace_back();
    if (!item.AssignToken(token.type, token.data, token.length)) return false;
    if (item.IsContainer()) *child = &item;
  }
  return true;
}

bool BencValue::ReadDictionaryItems(IBencParser& parser, BencValue** child) {
  for (*child = nullptr; !*child;) {
    const Token key(parser);
    if (key.type == BencTokenType::End) break;
    if (key.type != BencTokenType::String) return false;
    const auto [entry, isNew] = payload.dictionary->children.try_emplace(ToBytes(key.data, key.length));
    const Token token(parser);
    if (!isNew || !entry->second.AssignToken(token.type, token.data, token.length)) return false;
    if (entry->second.IsContainer()) *child = &entry->second;
  }
  return true;
}

const BencValue::List& BencValue::Items() const { return payload.list->children; }

const BencValue::Dictionary& BencValue::Entries() const { return payload.dictionary->children; }

BencValue* BencValue::Find(const char* key) const {
  if (kind != BencKind::Dictionary) return nullptr;
  Dictionary& entries = payload.dictionary->children;
  const auto entry = entries.find(key ? key : "");
  return entry == entries.end() ? nullptr : &entry->second;
}

int64_t BencValue::GetInt(const char* key) const {
  const BencValue* const value = Find(key);
  return value && (value->kind == BencKind::Int32 || value->kind == BencKind::Int64) ? value->Integer() : 0;
}

std::wstring BencValue::GetWString(const char* key) const {
  const BencValue* const value = Find(key);
  if (!value || value->kind != BencKind::String) return {};
  const MallocPtr<wchar_t> text =
      MultiByteToWideAlloc(0, value->Bytes().data(), value->Bytes().size(), nullptr);
  // Out of memory. An empty result would pass for a missing entry.
  if (!text) throw std::bad_alloc();
  return text.get();
}

BencValue* BencValue::Insert(const char* key, BencValue&& value) {
  BencValue taken(std::move(value));
  return &payload.dictionary->children.try_emplace(key ? key : "", std::move(taken)).first->second;
}

BencValue* BencValue::InsertInt(const char* key, int value) {
  return Insert(key, BencValue(BencKind::Int32, value));
}

BencValue* BencValue::InsertWString(const char* key, const wchar_t* text) {
  return Insert(key, BencValue(WideToUtf8(text)));
}

BencValue* BencValue::AppendWString(const wchar_t* text) {
  return &payload.list->children.emplace_back(WideToUtf8(text));
}

}  // namespace tallo
