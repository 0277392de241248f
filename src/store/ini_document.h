#pragma once

// A parsed profile file that keeps every line it was read from, so that a write changes only
// the lines it must and comments, blank and unknown lines survive.

#include "store/name_index.h"
#include "store/profile_text.h"

#include <QByteArray>
#include <QByteArrayView>

#include <optional>
#include <vector>

namespace nettal {

enum class LineEnd : unsigned char { None, CrLf, Lf, Cr };

struct IniLine {
    enum class Kind : unsigned char { Other, Key, Header };

    QByteArray text; // the line without its line end (may point into the file read)
    LineEnd end = LineEnd::CrLf;
    Kind kind = Kind::Other;
    int nameBegin = 0; // key or section name, trimmed
    int nameLength = 0;
    int valueBegin = 0; // value, trimmed and without enclosing quotes
    int valueLength = 0;

    static IniLine parse(QByteArray text, LineEnd end);
    QByteArrayView name() const { return QByteArrayView(text).sliced(nameBegin, nameLength); }
    QByteArrayView value() const { return QByteArrayView(text).sliced(valueBegin, valueLength); }
};

struct IniSection {
    IniLine header;
    std::vector<IniLine> lines;

    // Position of the first line holding the key, or -1.
    int find(QByteArrayView key) const;
    // Keeps the key index right when a line is inserted at `position`.
    void inserted(int position);
    void resetIndex()
    {
        indexed_ = false;
        index_.clear();
    }

private:
    // Small sections are scanned; large ones (the settings with their record stamps) get a
    // hash index on first use.
    static constexpr std::size_t ScanLimit = 8;
    mutable NameIndex index_;
    mutable bool indexed_ = false;
};

class IniDocument {
public:
    static IniDocument parse(QByteArrayView data);
    // A file of this one section: a section edited apart from the file it is in (a line
    // ending in CR followed by an empty one would read back as one line ending in CR LF).
    static IniDocument ofSection(IniLine header, std::vector<IniLine> lines);
    QByteArray serialize() const;

    // The value of the first such key in the first such section.
    std::optional<QByteArrayView> value(QByteArrayView section, QByteArrayView key) const;
    // Replaces the key's value where it stands (keeping its spelling) or appends the key
    // after the last key of its section; a missing section is appended to the file.
    void setValue(QByteArrayView section, QByteArrayView key, QByteArrayView value);
    // Replaces the content of the section with these lines (blank lines that end it stay).
    void replaceSection(QByteArrayView section, const std::vector<QByteArrayView>& entries);
    // Removes every line of the key from the first such section; false when there was none.
    bool removeKey(QByteArrayView section, QByteArrayView key);
    // The first section of the name with its lines in file order, or null.
    const IniSection* section(QByteArrayView name) const { return findSection(name); }

    int sectionCount() const { return static_cast<int>(sections_.size()); }
    bool hasSection(QByteArrayView name) const { return findSection(name) != nullptr; }

private:
    IniSection* findSection(QByteArrayView name);
    const IniSection* findSection(QByteArrayView name) const;
    IniSection& appendSection(QByteArrayView name);
    // The line that currently ends the file, or null for an empty file.
    IniLine* lastLine();

    auto sectionName() const
    {
        return [this](int at) { return sections_[static_cast<std::size_t>(at)].header.name(); };
    }

    QByteArray source_; // the file as read; unchanged lines point into it
    bool byteOrderMark_ = false; // a UTF-8 mark opened the file; it is written back
    ProfileEncoding encoding_ = ProfileEncoding::Bytes; // how the file holds the text
    std::vector<IniLine> preamble_; // lines before the first section
    std::vector<IniSection> sections_;
    NameIndex sectionIndex_;
    // The sections found last: the readers of a record ask for the settings and for the
    // record's own section several times running.
    mutable int lastFound_[2] = {-1, -1};
};

} // namespace nettal
