/*
 * Tests an ELF file's headers against its length in order of dependence: the file header must be
 * whole before its fields are read, and the program header table must lie in the bytes at hand
 * before its entries are copied.
 */
#include "platform/shared_object_check.h"

#include <elf.h>

#include <cstring>

namespace nettal {
namespace {

// Whether [offset, offset + length) lies inside the first `limit` bytes, without overflow.
bool Inside(quint64 offset, quint64 length, quint64 limit) { return offset <= limit && length <= limit - offset; }

} // namespace

QString SharedObjectFault(const QByteArray& start, qint64 size)
{
    Elf64_Ehdr header;
    if (size < 0 || start.size() < static_cast<qsizetype>(sizeof header))
        return QStringLiteral("too short for a shared library");
    // Copied out because the bytes of the array need not be aligned for the struct.
    std::memcpy(&header, start.constData(), sizeof header);
    if (std::memcmp(header.e_ident, ELFMAG, SELFMAG) != 0)
        return QStringLiteral("not a shared library");
    if (header.e_ident[EI_CLASS] != ELFCLASS64 || header.e_type != ET_DYN)
        return QStringLiteral("not a 64-bit shared library");
    const auto fileSize = static_cast<quint64>(size);
    const auto head = static_cast<quint64>(start.size());
    // Measured against `start`, not the file size, since the loop below copies the entries from
    // there; the fixed entry size makes its stride right.
    if (header.e_phentsize != sizeof(Elf64_Phdr) || header.e_phnum == 0
        || !Inside(header.e_phoff, quint64{header.e_phnum} * sizeof(Elf64_Phdr), head))
        return QStringLiteral("damaged: no program headers");
    // The section headers sit at the end of the file: a file cut anywhere lacks them.
    if (header.e_shnum != 0
        && (header.e_shentsize != sizeof(Elf64_Shdr)
            || !Inside(header.e_shoff, quint64{header.e_shnum} * sizeof(Elf64_Shdr), fileSize)))
        return QStringLiteral("damaged: cut short");
    for (quint16 i = 0; i < header.e_phnum; ++i) {
        Elf64_Phdr segment;
        std::memcpy(&segment, start.constData() + header.e_phoff + i * sizeof segment, sizeof segment);
        // Only the bytes a segment takes from the file count, as its memory size may be larger:
        // offset 4096 with 8192 bytes needs a file of at least 12288.
        if ((segment.p_type == PT_LOAD || segment.p_type == PT_DYNAMIC)
            && !Inside(segment.p_offset, segment.p_filesz, fileSize))
            return QStringLiteral("damaged: cut short");
    }
    return {};
}

} // namespace nettal
