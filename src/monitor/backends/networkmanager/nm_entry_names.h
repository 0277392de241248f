#pragma once

// The names NetworkManager's profiles are listed under. An entry record holds 256 bytes of
// name, and the program dials an entry by the name it lists, so every listed name fits and
// no two are alike; the back end dials the profile behind a listed name by its identity.

#include "monitor/backends/networkmanager/nm_reader.h"

#include <cstddef>
#include <string>
#include <vector>

namespace nettal::nm {

constexpr std::size_t MaxEntryNameBytes = 256;

// connection.id in UTF-8; a longer one is cut at a character and ends in "…"; where two
// profiles would be listed alike, each is followed by " [" + the first 8 characters of its
// UUID + "]" (cut further so that the whole fits). In the order of the profiles.
std::vector<std::string> ListedNames(const std::vector<ProfileInfo>& profiles);

// The profiles that are entries to dial: all but NetworkManager's own for the loopback, which
// is no line. The names are listed from these.
std::vector<ProfileInfo> DialableProfiles(const std::vector<ProfileInfo>& profiles);

// text cut to at most bytes, before a UTF-8 sequence rather than inside it.
std::string CutUtf8(const std::string& text, std::size_t bytes);

} // namespace nettal::nm
