#pragma once

// Hash index of section and key names, matched without regard to ASCII letter case. Names
// are stored lower-cased; lookups take any spelling without copying it.

#include <QByteArrayView>

#include <cstddef>
#include <string>
#include <string_view>
#include <unordered_map>

namespace nettal {

inline char AsciiLower(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c - 'A' + 'a') : c; }

struct CaseInsensitiveHash {
    using is_transparent = void;
    std::size_t operator()(std::string_view name) const noexcept
    {
        std::size_t h = 1469598103934665603ULL;
        for (const char c : name) {
            h ^= static_cast<unsigned char>(AsciiLower(c));
            h *= 1099511628211ULL;
        }
        return h;
    }
};

struct CaseInsensitiveEqual {
    using is_transparent = void;
    bool operator()(std::string_view a, std::string_view b) const noexcept
    {
        if (a.size() != b.size())
            return false;
        for (std::size_t i = 0; i < a.size(); ++i)
            if (AsciiLower(a[i]) != AsciiLower(b[i]))
                return false;
        return true;
    }
};

// Name -> position of its first occurrence.
using NameIndex = std::unordered_map<std::string, int, CaseInsensitiveHash, CaseInsensitiveEqual>;

inline std::string_view ToView(QByteArrayView bytes)
{
    return {bytes.data(), static_cast<std::size_t>(bytes.size())};
}

inline std::string LowerName(QByteArrayView name)
{
    std::string lowered(ToView(name));
    for (char& c : lowered)
        c = AsciiLower(c);
    return lowered;
}

} // namespace nettal
