#include "fs/util/Security.h"

#include <aclapi.h>
#include <sddl.h>

#include <algorithm>
#include <cstring>
#include <optional>
#include <string_view>

#include "core/Owner.h"

namespace tallo {
namespace {

using UniqueDescriptor = UniqueLocal<PSECURITY_DESCRIPTOR>;

constexpr size_t kSidPrefixLength = 2;

int LastError() { return static_cast<int>(GetLastError()); }

UniqueDescriptor ParseSddl(const std::wstring& text) {
  PSECURITY_DESCRIPTOR descriptor = nullptr;
  const bool parsed = ConvertStringSecurityDescriptorToSecurityDescriptorW(text.c_str(), SDDL_REVISION_1,
                                                                           &descriptor, nullptr);
  return UniqueDescriptor(parsed ? descriptor : nullptr);
}

// Nothing when the call fails; null when the DACL is absent, defaulted or null.
std::optional<ACL*> GetOwnDacl(const UniqueDescriptor& descriptor) {
  BOOL present = FALSE;
  BOOL defaulted = FALSE;
  ACL* dacl = nullptr;
  if (!GetSecurityDescriptorDacl(descriptor.get(), &present, &dacl, &defaulted)) return std::nullopt;
  return present && !defaulted ? dacl : nullptr;
}

ACE_HEADER* AceAt(ACL* dacl, DWORD index) {
  void* ace = nullptr;
  return GetAce(dacl, index, &ace) ? static_cast<ACE_HEADER*>(ace) : nullptr;
}

// Deletes the ACEs for which `keep` is false; `keep` may change them.
template <typename Keep>
bool FilterAces(ACL* dacl, Keep keep) {
  for (DWORD index = 0; index < dacl->AceCount;) {
    ACE_HEADER* const ace = AceAt(dacl, index);
    if (!ace) return false;
    if (keep(*ace)) {
      ++index;
    } else if (!DeleteAce(dacl, index)) {
      return false;
    }
  }
  return true;
}

void DropIdleInheritance(ACE_HEADER& ace, bool isFile) {
  constexpr BYTE kPropagates = OBJECT_INHERIT_ACE | CONTAINER_INHERIT_ACE;
  if (isFile || !(ace.AceFlags & kPropagates)) {
    ace.AceFlags &= ~(kPropagates | NO_PROPAGATE_INHERIT_ACE | INHERIT_ONLY_ACE);
  }
}

bool AcesEqual(ACE_HEADER* a, ACE_HEADER* b) {
  if (a->AceType != b->AceType || a->AceFlags != b->AceFlags) return false;
  if (a->AceType != ACCESS_ALLOWED_ACE_TYPE && a->AceType != ACCESS_DENIED_ACE_TYPE) {
    return a->AceSize == b->AceSize && std::memcmp(a, b, a->AceSize) == 0;
  }
  // The two types have one layout.
  auto* const first = reinterpret_cast<ACCESS_ALLOWED_ACE*>(a);
  auto* const second = reinterpret_cast<ACCESS_ALLOWED_ACE*>(b);
  return first->Mask == second->Mask && EqualSid(&first->SidStart, &second->SidStart);
}

// The matches of \((?:[^;]*;){5}([A-Z]*)[;\)] as views into the text.
std::vector<std::wstring_view> MatchAliases(std::wstring_view text) {
  constexpr int kFieldsBeforeAccount = 5;
  std::vector<std::wstring_view> aliases;
  for (size_t open = text.find(L'('); open != text.npos; open = text.find(L'(', open + 1)) {
    size_t separator = open;
    for (int field = 0; field < kFieldsBeforeAccount; ++field) {
      separator = text.find(L';', separator + 1);
      if (separator == text.npos) return aliases;
    }
    const size_t start = separator + 1;
    const size_t stop = text.find_first_not_of(L"ABCDEFGHIJKLMNOPQRSTUVWXYZ", start);
    if (stop != text.npos && (text[stop] == L';' || text[stop] == L')')) {
      aliases.push_back(text.substr(start, stop - start));
      open = stop;
    }
  }
  return aliases;
}

int DaclToText(const UniqueDescriptor& descriptor, std::wstring& text) {
  const int error = SecurityDescriptorToSddl(descriptor.get(), DACL_SECURITY_INFORMATION, text);
  if (error == 0) ExpandSidAliases(text);
  return error;
}

int SidToText(const UniqueDescriptor& descriptor, SECURITY_INFORMATION part, std::wstring& text) {
  const int error = SecurityDescriptorToSddl(descriptor.get(), part, text);
  if (error == 0) text = ExpandPrefixedSid(text);
  return error;
}

}  // namespace

int ReadSecurityTexts(HANDLE file, SecurityTexts& out, bool isFile, bool keepInherited) {
  constexpr SECURITY_INFORMATION kParts =
      OWNER_SECURITY_INFORMATION | GROUP_SECURITY_INFORMATION | DACL_SECURITY_INFORMATION;
  out = {};
  UniqueDescriptor descriptor;
  if (const DWORD error = GetSecurityInfo(file, SE_FILE_OBJECT, kParts, nullptr, nullptr, nullptr, nullptr,
                                          descriptor.put())) {
    return static_cast<int>(error);
  }
  const std::optional<ACL*> dacl = GetOwnDacl(descriptor);
  if (!dacl) return LastError();
  if (!*dacl) return 0;

  const auto normalise = [&](ACE_HEADER& ace) {
    DropIdleInheritance(ace, isFile);
    return keepInherited || !(ace.AceFlags & INHERITED_ACE);
  };
  if (!FilterAces(*dacl, normalise)) return LastError();

  if (const int error = DaclToText(descriptor, out.dacl)) return error;
  if (const int error = SidToText(descriptor, OWNER_SECURITY_INFORMATION, out.owner)) return error;
  return SidToText(descriptor, GROUP_SECURITY_INFORMATION, out.group);
}

bool MergeInheritedAces(std::wstring& daclText) {
  const UniqueDescriptor descriptor = ParseSddl(daclText);
  const std::optional<ACL*> dacl = descriptor ? GetOwnDacl(descriptor) : std::nullopt;
  if (!dacl) return false;
  if (!*dacl) return true;

  // DeleteAce moves the ACEs behind the deleted one, so the explicit ones are taken from a copy of the list.
  const BYTE* const bytes = reinterpret_cast<BYTE*>(*dacl);
  std::vector<BYTE> copy(bytes, bytes + (*dacl)->AclSize);
  const std::vector<ACE_HEADER*> explicitAces = CollectExplicitAces(reinterpret_cast<ACL*>(copy.data()));

  const auto merge = [&](ACE_HEADER& ace) {
    if (!(ace.AceFlags & INHERITED_ACE)) return true;
    ace.AceFlags &= ~INHERITED_ACE;
    return std::ranges::none_of(explicitAces, [&](ACE_HEADER* other) { return AcesEqual(&ace, other); });
  };
  return FilterAces(*dacl, merge) && DaclToText(descriptor, daclText) == 0;
}

bool ExpandSidAliases(std::wstring& sddlText) {
  std::wstring expanded;
  const wchar_t* copied = sddlText.data();
  for (const std::wstring_view alias : MatchAliases(sddlText)) {
    if (alias.empty()) continue;
    expanded.append(copied, alias.data()).append(ExpandSidAlias(std::wstring(alias)));
    copied = alias.data() + alias.size();
  }
  expanded += copied;

  if (!ParseSddl(expanded)) return false;
  sddlText = std::move(expanded);
  return true;
}

std::wstring ExpandPrefixedSid(const std::wstring& text) {
  if (text.size() < kSidPrefixLength) return text;
  return text.substr(0, kSidPrefixLength) + ExpandSidAlias(text.substr(kSidPrefixLength));
}

std::wstring ExpandSidAlias(const std::wstring& sidText) {
  PSID parsed = nullptr;
  if (!ConvertStringSidToSidW(sidText.c_str(), &parsed)) return sidText;
  const UniqueLocal<PSID> sid(parsed);
  UniqueLocal<wchar_t*> full;
  return ConvertSidToStringSidW(sid.get(), full.put()) ? full.get() : sidText;
}

std::vector<std::wstring> FindAceSidAliases(const std::wstring& sddlText) {
  const std::vector<std::wstring_view> aliases = MatchAliases(sddlText);
  return {aliases.begin(), aliases.end()};
}

int SecurityDescriptorToSddl(PSECURITY_DESCRIPTOR descriptor, SECURITY_INFORMATION part, std::wstring& text) {
  UniqueLocal<wchar_t*> sddl;
  if (!ConvertSecurityDescriptorToStringSecurityDescriptorW(descriptor, SDDL_REVISION_1, part, sddl.put(),
                                                            nullptr)) {
    return LastError();
  }
  text = sddl ? sddl.get() : L"";
  return 0;
}

std::vector<ACE_HEADER*> CollectExplicitAces(ACL* dacl) {
  std::vector<ACE_HEADER*> aces;
  for (DWORD index = 0; index < dacl->AceCount; ++index) {
    ACE_HEADER* const ace = AceAt(dacl, index);
    if (ace && !(ace->AceFlags & INHERITED_ACE)) aces.push_back(ace);
  }
  return aces;
}

}  // namespace tallo
