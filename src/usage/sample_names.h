#pragma once

// The section names of many samples in a few large blocks: a sample's name refers into them
// (QString::fromRawData) instead of being an allocation of its own, which for a file of a
// million records would cost more than the file itself. A block is never moved or changed
// once a name is in it, and lives as long as any holder of the SampleNames does.

#include <QString>
#include <QStringView>

#include <memory>
#include <vector>

namespace nettal {

class SampleNames {
public:
    // A text equal to `name` whose characters stay in these blocks; keep a holder of them for
    // as long as it, or a copy of it, is used.
    QString add(QStringView name);

private:
    static constexpr qsizetype BlockChars = 256 * 1024;
    std::vector<std::unique_ptr<char16_t[]>> blocks_;
    qsizetype used_ = 0; // of the last block
    qsizetype size_ = 0; // of the last block
};

} // namespace nettal
