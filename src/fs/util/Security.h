// Security descriptors as normalised SDDL texts: full SIDs in place of aliases such as BA or SY.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace tallo {

struct SecurityTexts {
  std::wstring owner;  // "O:..."
  std::wstring group;  // "G:..."
  std::wstring dacl;   // "D:..."
};

// Returns 0 or a Win32 error; the handle needs READ_CONTROL. Inheritance flags that can have no effect are
// dropped. Without a DACL of its own a file gives 0 and no texts.
int ReadSecurityTexts(HANDLE file, SecurityTexts& out, bool isFile, bool keepInherited);

// Makes the inherited ACEs explicit, and drops those that repeat an explicit one.
bool MergeInheritedAces(std::wstring& daclText);

// Expands the account of every ACE. When the result would not parse, the text stays as it is.
bool ExpandSidAliases(std::wstring& sddlText);
// These give a text that is no SID back unchanged.
std::wstring ExpandPrefixedSid(const std::wstring& text);
std::wstring ExpandSidAlias(const std::wstring& sidText);

// The account fields that consist of capital letters alone, empty ones included.
std::vector<std::wstring> FindAceSidAliases(const std::wstring& sddlText);

// Returns 0, or a Win32 error and leaves the text alone.
int SecurityDescriptorToSddl(PSECURITY_DESCRIPTOR descriptor, SECURITY_INFORMATION part, std::wstring& text);

// The pointers lead into the list, so a DeleteAce invalidates them.
std::vector<ACE_HEADER*> CollectExplicitAces(ACL* dacl);

}  // namespace tallo
