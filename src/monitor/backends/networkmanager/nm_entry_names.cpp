/*
 * Turns profile ids into entry names that fit a byte limit, and marks names that would look alike
 * with part of the UUID. Names are counted after cutting, so ids that differ only beyond the cut
 * are marked too.
 */
#include "monitor/backends/networkmanager/nm_entry_names.h"

#include <map>

namespace nettal::nm {

namespace {

const std::string Ellipsis = "\xE2\x80\xA6"; // U+2026

// name fitted into room bytes together with suffix.
std::string Fitted(const std::string& name, const std::string& suffix, std::size_t room)
{
    if (name.size() + suffix.size() <= room)
        return name + suffix;
    // The suffix stays whole and the name gives way: with room 256 and an 11-byte UUID suffix, 256
    // - 11 - 3 leaves 242 bytes of name.
    return CutUtf8(name, room - suffix.size() - Ellipsis.size()) + Ellipsis + suffix;
}

} // namespace

std::string CutUtf8(const std::string& text, std::size_t bytes)
{
    if (text.size() <= bytes)
        return text;
    std::size_t n = bytes;
    // Bytes of the form 10xxxxxx continue a character, so the cut moves back to its first byte.
    while (n > 0 && (static_cast<unsigned char>(text[n]) & 0xC0) == 0x80)
        --n;
    return text.substr(0, n);
}

std::vector<std::string> ListedNames(const std::vector<ProfileInfo>& profiles)
{
    std::vector<std::string> names;
    std::map<std::string, int> seen;
    for (const ProfileInfo& p : profiles) {
        names.push_back(Fitted(p.id.toStdString(), {}, MaxEntryNameBytes));
        ++seen[names.back()];
    }
    for (std::size_t i = 0; i < names.size(); ++i)
        if (seen[names[i]] > 1)
            names[i] = Fitted(profiles[i].id.toStdString(), " [" + profiles[i].uuid.left(8).toStdString() + "]",
                              MaxEntryNameBytes);
    return names;
}

std::vector<ProfileInfo> DialableProfiles(const std::vector<ProfileInfo>& profiles)
{
    std::vector<ProfileInfo> dialable;
    for (const ProfileInfo& p : profiles)
        if (p.type != QLatin1String("loopback"))
            dialable.push_back(p);
    return dialable;
}

} // namespace nettal::nm
