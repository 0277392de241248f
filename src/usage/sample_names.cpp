/*
 * Copies names one after another into large character blocks and hands back strings that point at
 * the copies.
 */
#include "usage/sample_names.h"

#include <algorithm>
#include <cstring>

namespace nettal {

QString SampleNames::add(QStringView name)
{
    if (name.isEmpty())
        return QString();
    if (blocks_.empty() || size_ - used_ < name.size()) {
        // A name longer than BlockChars gets a block of exactly its own size.
        size_ = std::max(BlockChars, name.size());
        blocks_.push_back(std::make_unique_for_overwrite<char16_t[]>(static_cast<std::size_t>(size_)));
        used_ = 0;
    }
    char16_t* const at = blocks_.back().get() + used_;
    std::memcpy(at, name.utf16(), static_cast<std::size_t>(name.size()) * sizeof(char16_t));
    used_ += name.size();
    return QString::fromRawData(reinterpret_cast<const QChar*>(at), name.size());
}

} // namespace nettal
