// The simulated line file on any bytes: every line it gives is a key of the file's Lines
// section, each key once.

#include "monitor/backends/simulated/simulated_line_file.h"

#include <QSet>

#include <cstddef>
#include <cstdint>
#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const QByteArrayView text(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
    QSet<QByteArray> seen;
    for (const nettal::SimLine& line : nettal::ParseSimLines(text)) {
        const QByteArray key = line.entry.toLower();
        if (line.entry.isEmpty() || seen.contains(key) || !text.contains(line.entry))
            std::abort();
        seen.insert(key);
    }
    return 0;
}
