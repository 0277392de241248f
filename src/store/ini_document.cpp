/*
 * Reads an INI file into lines that keep their original bytes and line ends, so that serialize
 * writes back untouched lines exactly as they were. Lines before the first header form the
 * preamble; the others belong to the section whose header precedes them. Lookups ignore case and
 * go through indexes of positions, which the editing methods must keep in step with the lines they
 * insert, replace or erase. An edit rebuilds whole lines through IniLine::parse, so the recorded
 * name and value offsets always match the text.
 */
#include "store/ini_document.h"

#include "store/profile_text.h"

#include <cstring>

namespace nettal {

namespace {

bool IsBlank(char c) { return c == ' ' || c == '\t'; }

// Narrows [begin, end) to its part without surrounding blanks.
void Trim(const char* data, int& begin, int& end)
{
    while (begin < end && IsBlank(data[begin]))
        ++begin;
    while (end > begin && IsBlank(data[end - 1]))
        --end;
}

// The last line of a file may lack a line end; without this, text added behind it would run on in
// the same line.
void EnsureEnded(IniLine& line)
{
    if (line.end == LineEnd::None)
        line.end = LineEnd::CrLf;
}

struct EndText {
    const char* data;
    qsizetype size;
};

// Indexed by LineEnd.
constexpr EndText EndTexts[] = {{"", 0}, {"\r\n", 2}, {"\n", 1}, {"\r", 1}};

// LineEnd::None maps to zero bytes, so an unended last line is written without an end.
const EndText& EndBytes(LineEnd end) { return EndTexts[static_cast<int>(end)]; }

// An empty line counts as blank, a comment does not.
bool IsBlankLine(const IniLine& line)
{
    for (const char c : line.text)
        if (!IsBlank(c))
            return false;
    return true;
}

} // namespace

// Classifies one line and records its name and value as offsets into the text. Blank lines,
// comments, a '[' without a closing ']', and lines without '=' or without a name return early:
// they keep their text for writing back but are neither header nor key.
IniLine IniLine::parse(QByteArray text, LineEnd end)
{
    IniLine line;
    line.text = std::move(text);
    line.end = end;
    const char* data = line.text.constData();
    const int size = static_cast<int>(line.text.size());
    int first = 0;
    while (first < size && IsBlank(data[first]))
        ++first;
    if (first == size || data[first] == ';')
        return line;
    // Anything behind the last ']' stays in the text but is no part of the name.
    if (data[first] == '[') {
        // The name runs to the last ']' so that names may hold any other character.
        const void* close = memrchr(data + first + 1, ']', static_cast<std::size_t>(size - first - 1));
        if (!close)
            return line;
        int begin = first + 1;
        int stop = static_cast<int>(static_cast<const char*>(close) - data);
        Trim(data, begin, stop);
        line.kind = Kind::Header;
        line.nameBegin = begin;
        line.nameLength = stop - begin;
        return line;
    }
    // The first '=' splits the line, so "a=b=c" is the name "a" with the value "b=c".
    const void* equals = std::memchr(data + first, '=', static_cast<std::size_t>(size - first));
    if (!equals)
        return line;
    const int split = static_cast<int>(static_cast<const char*>(equals) - data);
    int nameBegin = first;
    int nameEnd = split;
    Trim(data, nameBegin, nameEnd);
    if (nameEnd == nameBegin)
        return line;
    int valueBegin = split + 1;
    int valueEnd = size;
    Trim(data, valueBegin, valueEnd);
    // Strips one matching pair of quotes, after trimming, so blanks inside the quotes survive. The
    // length test keeps a lone quote character from counting as both the opening and the closing
    // one.
    if (valueEnd - valueBegin >= 2 && (data[valueBegin] == '"' || data[valueBegin] == '\'')
        && data[valueEnd - 1] == data[valueBegin]) {
        ++valueBegin;
        --valueEnd;
    }
    line.kind = Kind::Key;
    line.nameBegin = nameBegin;
    line.nameLength = nameEnd - nameBegin;
    line.valueBegin = valueBegin;
    line.valueLength = valueEnd - valueBegin;
    return line;
}

// Returns the position of a matching key line, or -1. Short sections are scanned and yield the
// first match; longer ones use an index built on the first lookup, so even this const call may
// change the section's state.
int IniSection::find(QByteArrayView key) const
{
    if (lines.size() <= ScanLimit) {
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == IniLine::Kind::Key && EqualIgnoringCase(lines[i].name(), key))
                return static_cast<int>(i);
        return -1;
    }
    // The index works with positions and reads the names from the lines through this function, so
    // it is valid only while those positions are right.
    const auto nameAt = [this](int position) { return lines[static_cast<std::size_t>(position)].name(); };
    if (!indexed_) {
        index_.clear();
        for (std::size_t i = 0; i < lines.size(); ++i)
            if (lines[i].kind == IniLine::Kind::Key)
                index_.insertFirst(lines[i].name(), static_cast<int>(i), nameAt);
        indexed_ = true;
    }
    return index_.find(key, nameAt);
}

// To be called once the new line is in place. Without a built index there is nothing to adjust,
// since the next long lookup builds it from the lines.
void IniSection::inserted(int position)
{
    if (!indexed_)
        return;
    // The positions behind the new line move first, so that names read during the insertion below
    // come from the right lines. A line added at the end moves none.
    if (position < static_cast<int>(lines.size()) - 1)
        index_.shiftFrom(position);
    const IniLine& line = lines[static_cast<std::size_t>(position)];
    if (line.kind == IniLine::Kind::Key)
        index_.insertFirst(line.name(), position,
                           [this](int at) { return lines[static_cast<std::size_t>(at)].name(); });
}

IniDocument IniDocument::parse(QByteArrayView data)
{
    IniDocument doc;
    // The lines point into one copy of the file instead of holding a copy each; a line that
    // is rewritten gets text of its own.
    // UTF-16 behind a byte-order mark is read as the 8-bit text it holds, as the Windows
    // functions read such a file, and written back as it was.
    DecodedProfile utf16 = DecodeUtf16Profile(data);
    if (utf16.kind == DecodedProfile::Kind::Decoded) {
        doc.encoding_ = utf16.encoding;
        doc.source_ = std::move(utf16.text);
    } else {
        doc.source_ = data.toByteArray();
    }
    // The lines made below point into this buffer without owning it, so source_ must stay
    // unchanged for as long as one of them does.
    const char* p = doc.source_.constData();
    const char* const stop = p + doc.source_.size();
    // Editors on Windows open a UTF-8 file with a byte-order mark; it belongs to no line.
    if (doc.source_.startsWith("\xEF\xBB\xBF")) {
        // Remembered because serialize has to put the mark back.
        doc.byteOrderMark_ = true;
        p += 3;
    }
    while (p < stop) {
        const char* eol = p;
        while (eol < stop && *eol != '\n' && *eol != '\r')
            ++eol;
        // Stays None only for a last line without an end: "a\r\nb" gives "a" with CrLf and "b"
        // with None. A file that finishes with a line end yields no extra empty line.
        LineEnd end = LineEnd::None;
        const char* next = eol;
        if (eol < stop) {
            if (*eol == '\r' && eol + 1 < stop && eol[1] == '\n') {
                end = LineEnd::CrLf;
                next = eol + 2;
            } else {
                end = *eol == '\n' ? LineEnd::Lf : LineEnd::Cr;
                next = eol + 1;
            }
        }
        IniLine line = IniLine::parse(QByteArray::fromRawData(p, eol - p), end);
        if (line.kind == IniLine::Kind::Header) {
            // The current count is the position the section gets in the next statement. The name
            // is read here, before the line is moved away.
            doc.sectionIndex_.insertFirst(line.name(), static_cast<int>(doc.sections_.size()), doc.sectionName());
            doc.sections_.emplace_back();
            doc.sections_.back().header = std::move(line);
        } else if (doc.sections_.empty()) {
            // Preamble lines are written back, but value() looks only in sections and does not
            // find keys here.
            doc.preamble_.push_back(std::move(line));
        } else {
            doc.sections_.back().lines.push_back(std::move(line));
        }
        p = next;
    }
    return doc;
}

// The new document has no source buffer of its own: lines that point into another document's
// buffer still depend on that one.
IniDocument IniDocument::ofSection(IniLine header, std::vector<IniLine> lines)
{
    IniDocument doc;
    doc.sections_.emplace_back();
    doc.sections_.back().header = std::move(header);
    doc.sections_.back().lines = std::move(lines);
    doc.sectionIndex_.insertFirst(doc.sections_.back().header.name(), 0, doc.sectionName());
    return doc;
}

QByteArray IniDocument::serialize() const
{
    qsizetype size = byteOrderMark_ ? 3 : 0;
    // This must count exactly the bytes that the second pass writes, because the buffer is
    // allocated once and not checked while it is filled.
    auto measure = [&size](const IniLine& line) { size += line.text.size() + EndBytes(line.end).size; };
    for (const IniLine& line : preamble_)
        measure(line);
    for (const IniSection& section : sections_) {
        measure(section.header);
        for (const IniLine& line : section.lines)
            measure(line);
    }
    // Copied straight into a buffer of the final size: a file of many records has hundreds
    // of thousands of lines.
    QByteArray out(size, Qt::Uninitialized);
    char* p = out.data();
    if (byteOrderMark_) {
        std::memcpy(p, "\xEF\xBB\xBF", 3);
        p += 3;
    }
    auto put = [&p](const IniLine& line) {
        const qsizetype n = line.text.size();
        if (n > 0)
            std::memcpy(p, line.text.constData(), static_cast<std::size_t>(n));
        p += n;
        const EndText& end = EndBytes(line.end);
        for (qsizetype i = 0; i < end.size; ++i)
            *p++ = end.data[i];
    };
    for (const IniLine& line : preamble_)
        put(line);
    for (const IniSection& section : sections_) {
        put(section.header);
        for (const IniLine& line : section.lines)
            put(line);
    }
    // All editing happens on the 8-bit text; a UTF-16 file gets its encoding back only here.
    return encoding_ == ProfileEncoding::Bytes ? out : EncodeProfileText(out, encoding_);
}

const IniSection* IniDocument::findSection(QByteArrayView name) const
{
    // The two most recent index hits are tried first, so work that alternates between two sections
    // skips the index. Nothing in this file removes or reorders sections, so the remembered
    // positions stay right.
    for (const int recent : lastFound_) {
        if (recent >= 0 && EqualIgnoringCase(sections_[static_cast<std::size_t>(recent)].header.name(), name))
            return &sections_[static_cast<std::size_t>(recent)];
    }
    const int at = sectionIndex_.find(name, sectionName());
    if (at < 0)
        return nullptr;
    // Only hits are remembered; a miss leaves both positions as they were.
    lastFound_[1] = lastFound_[0];
    lastFound_[0] = at;
    return &sections_[static_cast<std::size_t>(at)];
}

IniSection* IniDocument::findSection(QByteArrayView name)
{
    // The cast is allowed because this object is not const; as_const selects the other overload,
    // without which this would call itself.
    return const_cast<IniSection*>(std::as_const(*this).findSection(name));
}

// The result is a view into the document's text, not a copy, so copy it if it must outlast an
// edit.
std::optional<QByteArrayView> IniDocument::value(QByteArrayView section, QByteArrayView key) const
{
    const IniSection* found = findSection(section);
    if (!found)
        return std::nullopt;
    const int at = found->find(key);
    if (at < 0)
        return std::nullopt;
    return found->lines[static_cast<std::size_t>(at)].value();
}

// The line that serialize writes last: a section without lines ends in its header. Null only when
// the document has no lines at all.
IniLine* IniDocument::lastLine()
{
    if (!sections_.empty()) {
        IniSection& last = sections_.back();
        return last.lines.empty() ? &last.header : &last.lines.back();
    }
    return preamble_.empty() ? nullptr : &preamble_.back();
}

IniSection& IniDocument::appendSection(QByteArrayView name)
{
    if (IniLine* last = lastLine())
        EnsureEnded(*last);
    QByteArray header;
    header.reserve(name.size() + 2);
    header.append('[').append(name).append(']');
    // Indexed under the position that the new section takes just below.
    sectionIndex_.insertFirst(name, static_cast<int>(sections_.size()), sectionName());
    sections_.emplace_back();
    sections_.back().header = IniLine::parse(std::move(header), LineEnd::CrLf);
    return sections_.back();
}

void IniDocument::setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value)
{
    IniSection* target = findSection(section);
    if (!target)
        target = &appendSection(section);
    const int at = target->find(key);
    if (at >= 0) {
        IniLine& line = target->lines[static_cast<std::size_t>(at)];
        // Built before the assignment because the name is a view into the old line. The file's
        // spelling of the name stays, while blanks around '=' and quotes go: setting y on Name =
        // "x" gives Name=y. Position and name do not change, so the index needs no update.
        QByteArray text;
        text.reserve(line.nameLength + 1 + value.size());
        text.append(line.name()).append('=').append(value);
        line = IniLine::parse(std::move(text), line.end == LineEnd::None ? LineEnd::CrLf : line.end);
        return;
    }
    // After the last key, so that blank lines and comments that close the section stay there.
    int position = static_cast<int>(target->lines.size());
    // With two keys followed by a blank line and a comment, this stops at 2 and the new key goes
    // before the blank line. Without any key it reaches 0, directly below the header.
    while (position > 0 && target->lines[static_cast<std::size_t>(position - 1)].kind != IniLine::Kind::Key)
        --position;
    EnsureEnded(position == 0 ? target->header : target->lines[static_cast<std::size_t>(position - 1)]);
    QByteArray text;
    text.reserve(key.size() + 1 + value.size());
    text.append(key).append('=').append(value);
    target->lines.insert(target->lines.begin() + position, IniLine::parse(std::move(text), LineEnd::CrLf));
    // Has to follow the insertion, since it reads the line at that position.
    target->inserted(position);
}

// Each entry is the text of a whole line. Old keys and comments are dropped, as are blank lines
// between them; only the blank lines that close the section are kept behind the new entries.
void IniDocument::replaceSection(QByteArrayView section, const std::vector<QByteArrayView>& entries)
{
    IniSection* target = findSection(section);
    if (!target)
        target = &appendSection(section);
    std::size_t keep = target->lines.size();
    while (keep > 0 && IsBlankLine(target->lines[keep - 1]))
        --keep;
    std::vector<IniLine> lines;
    lines.reserve(entries.size() + target->lines.size() - keep);
    // Each entry is copied before the old lines are replaced, so it may be a view into this same
    // section.
    for (const QByteArrayView entry : entries)
        lines.push_back(IniLine::parse(entry.toByteArray(), LineEnd::CrLf));
    for (std::size_t i = keep; i < target->lines.size(); ++i)
        lines.push_back(std::move(target->lines[i]));
    // The header may have been the file's last line, without an end.
    EnsureEnded(target->header);
    target->lines = std::move(lines);
    // Every position may have changed, so the index is dropped instead of adjusted.
    target->resetIndex();
}

// Erases each line of that key, duplicates included, since otherwise a later one would come into
// effect once the first was gone. Returns whether anything was removed.
bool IniDocument::removeKey(QByteArrayView section, QByteArrayView key)
{
    IniSection* target = findSection(section);
    if (!target)
        return false;
    const auto removed = std::erase_if(target->lines, [key](const IniLine& line) {
        return line.kind == IniLine::Kind::Key && EqualIgnoringCase(line.name(), key);
    });
    if (removed == 0)
        return false;
    target->resetIndex();
    return true;
}

} // namespace nettal
