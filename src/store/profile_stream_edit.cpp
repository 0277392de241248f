/*
 * Applies edits to a profile while its bytes pass from feed() to a sink, so that the file need not
 * be held parsed. The edits are first grouped by section and key. Incoming pieces are then cut
 * into lines: those outside edited sections are copied unchanged, while those inside go through
 * the key plans or, for a replaced section, shrink to a header and trailing blank lines. Sections
 * not met in the file are appended by finish(), which must come last. Once the outcome leaves
 * Going, nothing more reaches the sink.
 */
#include "store/profile_stream_edit.h"

#include "store/ini_document.h"
#include "store/name_index.h"
#include "store/profile_text.h"

#include <cstring>
#include <string>

namespace nettal {

namespace {

constexpr QByteArrayView Utf8Mark("\xEF\xBB\xBF", 3);
constexpr QByteArrayView CrLf("\r\n", 2);

// Empty text counts as blank too.
bool IsBlankText(QByteArrayView text)
{
    for (const char c : text)
        if (c != ' ' && c != '\t')
            return false;
    return true;
}

QByteArrayView EndBytes(LineEnd end)
{
    switch (end) {
    case LineEnd::CrLf: return CrLf;
    case LineEnd::Lf: return "\n";
    case LineEnd::Cr: return "\r";
    case LineEnd::None: break;
    }
    return {};
}

bool HasLineBreak(QByteArrayView text) { return text.contains('\n') || text.contains('\r'); }

// A name that reads back as itself from the line a write makes of it.
bool PlainSection(QByteArrayView name)
{
    // The parser itself is the judge: the name is put in brackets, parsed as a header and
    // compared. Line breaks are tested apart, since the parser is handed one line, while "a\nb"
    // written to a file would be cut in two.
    const IniLine header = IniLine::parse(QByteArray("[").append(name).append(']'), LineEnd::CrLf);
    return !HasLineBreak(name) && header.kind == IniLine::Kind::Header && header.name() == name;
}

bool PlainKey(QByteArrayView key)
{
    const IniLine line = IniLine::parse(key.toByteArray().append('='), LineEnd::CrLf);
    return !HasLineBreak(key) && line.kind == IniLine::Kind::Key && line.name() == key;
}

// The views point into the current piece or into a finished pending line, so they hold only while
// State::line runs.
struct Line {
    QByteArrayView text;
    LineEnd end = LineEnd::None;
    QByteArrayView raw; // the text with its end
};

// A key of a section's edits, with what they do to it taken together.
struct KeyPlan {
    QByteArrayView name; // as its first edit spells it
    QByteArrayView lastValue; // of its last SetValue
    bool sets = false;
    bool removes = false;
    bool setsAfterRemove = false;
    bool seen = false; // the section holds the key
    // Whether endKeyed may still have to add the key. A key that is only set needs adding until it
    // is seen. One that is removed and then set needs it in either case, because its lines in the
    // file are dropped.
    bool mayInsert() const { return setsAfterRemove || (sets && !seen); }
};

struct SectionPlan {
    // The largest value, so that the smaller of firstReplace and edits.size() means all edits when
    // there is no ReplaceSection.
    static constexpr std::size_t None = static_cast<std::size_t>(-1);
    QByteArrayView name;
    // In list order, pointing into the caller's list.
    std::vector<const ProfileEdit*> edits;
    // The first ReplaceSection: the edits before it matter only by the blank lines they leave
    // at the section's end, which it keeps.
    std::size_t firstReplace = None;
    bool found = false; // the file holds the section
    std::vector<KeyPlan> keys; // of the edits before that
    NameIndex keyIndex;

    int find(QByteArrayView key) const
    {
        return keyIndex.find(key, [this](int at) { return keys[static_cast<std::size_t>(at)].name; });
    }
    // Returns the existing position for a name already known, so repeated edits of one key share a
    // plan.
    int add(QByteArrayView key)
    {
        const int at = find(key);
        if (at >= 0)
            return at;
        keys.emplace_back();
        keys.back().name = key;
        const int position = static_cast<int>(keys.size()) - 1;
        keyIndex.insertFirst(key, position, [this](int i) { return keys[static_cast<std::size_t>(i)].name; });
        return position;
    }
};

// A line held back in a section of keys: after the last key that stays, a new key may go
// before it. A removed key's line is dropped but marks where such a key may go.
struct HeldLine {
    qsizetype begin = 0; // of the held bytes
    qsizetype size = 0;
    qsizetype textSize = 0;
    // Position in SectionPlan::keys of the key whose line was dropped, or -1 for a line that is to
    // be written. A dropped line holds no bytes.
    int removedKey = -1;
};

} // namespace

struct ProfileStreamEdit::State {
    State(const std::vector<ProfileEdit>& list, Sink out) : edits(list), sink(std::move(out)) { plan(); }

    // Held by reference: the plans keep views and pointers into this list, so it must outlive the
    // state unchanged.
    const std::vector<ProfileEdit>& edits;
    Sink sink;
    std::vector<SectionPlan> sections;
    std::vector<int> sectionOfEdit;
    NameIndex sectionIndex;
    Outcome outcome = Outcome::Going;
    QString problem;

    // Collected by feed() up to the probe size, then handled by startBody as if it were one piece.
    QByteArray head; // the file's start, until it is known to be text
    bool headDone = false;
    QByteArray pending; // a line the piece ended in
    // Bytes of the current piece to be copied as they are, written in one go.
    const char* runBegin = nullptr;
    const char* runEnd = nullptr;
    bool wrote = false; // any line written (the UTF-8 mark aside)
    char lastByte = 0;

    int current = -1; // the section edited, or -1
    // A section of keys.
    std::string heldBytes;
    std::vector<HeldLine> held; // the first is the last key that stays, or the header
    bool passing = false; // no key can be added: nothing held
    // How many keys of the current section still answer true to KeyPlan::mayInsert(); at zero
    // nothing needs to be held any longer.
    int mayInsert = 0;
    // A replaced section: its lines go to the blank lines that end it so far, not to the sink.
    bool replacing = false;
    IniLine header;
    std::vector<IniLine> blankRun;

    int sectionOf(QByteArrayView name) const
    {
        return sectionIndex.find(name, [this](int at) { return sections[static_cast<std::size_t>(at)].name; });
    }

    // Groups the edits by section in list order, then sums up by key those before a section's
    // first ReplaceSection. The edits from that one on are kept as they are, for endSection to
    // apply.
    void plan()
    {
        for (const ProfileEdit& edit : edits) {
            int at = sectionOf(edit.section);
            if (at < 0) {
                sections.emplace_back();
                sections.back().name = edit.section;
                at = static_cast<int>(sections.size()) - 1;
                sectionIndex.insertFirst(edit.section, at,
                                         [this](int i) { return sections[static_cast<std::size_t>(i)].name; });
            }
            // Parallel to edits, so finish() can go through the list in its original order.
            sectionOfEdit.push_back(at);
            SectionPlan& section = sections[static_cast<std::size_t>(at)];
            if (edit.kind == ProfileEdit::Kind::ReplaceSection && section.firstReplace == SectionPlan::None)
                section.firstReplace = section.edits.size();
            section.edits.push_back(&edit);
        }
        for (SectionPlan& section : sections) {
            const std::size_t planned = std::min(section.firstReplace, section.edits.size());
            for (std::size_t i = 0; i < planned; ++i) {
                const ProfileEdit& edit = *section.edits[i];
                KeyPlan& key = section.keys[static_cast<std::size_t>(section.add(edit.key))];
                if (edit.kind == ProfileEdit::Kind::SetValue) {
                    key.sets = true;
                    // The order counts: removing k and then setting it makes this true, while
                    // setting k and then removing it leaves it false.
                    key.setsAfterRemove = key.setsAfterRemove || key.removes;
                    key.lastValue = edit.value;
                } else {
                    key.removes = true;
                }
            }
        }
    }

    // Output.
    void put(QByteArrayView bytes)
    {
        if (outcome != Outcome::Going || bytes.isEmpty())
            return;
        if (!sink(bytes)) {
            outcome = Outcome::SinkFailed;
            return;
        }
        wrote = true;
        lastByte = bytes.back();
    }
    // The run points into the current piece, so it must be flushed before that piece goes away,
    // and before bytes from elsewhere are put, or the output would be out of order.
    void flushRun()
    {
        if (runBegin != runEnd)
            put(QByteArrayView(runBegin, runEnd));
        runBegin = runEnd = nullptr;
    }
    // Bytes of the current piece: joined to the run they follow.
    void copy(QByteArrayView bytes)
    {
        // Lines that touch in memory only extend the run: "a=1\n" followed by "b=2\n" reaches the
        // sink as one block of eight bytes.
        if (runEnd != nullptr && runEnd == bytes.data()) {
            runEnd += bytes.size();
            return;
        }
        flushRun();
        runBegin = bytes.data();
        runEnd = runBegin + bytes.size();
    }
    void write(QByteArrayView bytes)
    {
        flushRun();
        put(bytes);
    }
    // Only lines lying in the current piece may join the run. A pending line's bytes are freed
    // after the call, so they are written at once.
    void pass(const Line& line, bool inPiece) { inPiece ? copy(line.raw) : write(line.raw); }
    // A line of the section edited.
    void out(QByteArrayView raw, qsizetype textSize, bool inPiece)
    {
        if (!replacing) {
            inPiece ? copy(raw) : write(raw);
            return;
        }
        const QByteArrayView text = raw.first(textSize);
        // Anything else ends the run of blank lines: a blank, "x=1" and another blank leave just
        // the last one. A header passing through here clears the run as well, which loses nothing,
        // as startSection keeps it in `header`.
        if (!IsBlankText(text)) {
            blankRun.clear();
            return;
        }
        const QByteArrayView end = raw.sliced(textSize);
        // Held lines store only sizes, so the kind of line end is worked out again from the bytes
        // after the text.
        const LineEnd lineEnd = end.isEmpty() ? LineEnd::None
            : end.size() == 2                 ? LineEnd::CrLf
            : end.front() == '\n'             ? LineEnd::Lf
                                              : LineEnd::Cr;
        blankRun.push_back(IniLine::parse(text.toByteArray(), lineEnd));
    }

    // Input.
    bool startBody(bool final)
    {
        headDone = true;
        if (OpensAsUtf16(head)) {
            outcome = Outcome::WholeFile;
            return false;
        }
        problem = ProfileTextProblem(head);
        if (!problem.isEmpty()) {
            outcome = Outcome::NotText;
            return false;
        }
        // Kept in a local until the end, because the run points into it; flushRun must come before
        // it is destroyed.
        const QByteArray data = std::move(head);
        head = QByteArray();
        QByteArrayView body(data);
        // The mark belongs to no line.
        if (body.startsWith(Utf8Mark)) {
            put(Utf8Mark);
            // A file holding just the mark counts as empty, so finish() puts no line end before
            // the first section it adds.
            wrote = false;
            body = body.sliced(Utf8Mark.size());
        }
        scan(body, final);
        flushRun();
        return outcome == Outcome::Going;
    }

    // Cuts data into lines and hands each to line(). With `final` the file ends here, so a last
    // line without a line end is complete; otherwise the remainder waits in `pending`.
    void scan(QByteArrayView data, bool final)
    {
        const char* p = data.data();
        const char* const end = p + data.size();
        if (!pending.isEmpty()) {
            p = completePending(data, final);
            if (!p)
                return;
        }
        while (p < end && outcome == Outcome::Going) {
            const char* nl = static_cast<const char*>(std::memchr(p, '\n', static_cast<std::size_t>(end - p)));
            // The CR is sought only up to the LF, so whichever comes first ends the line. In
            // "a=1\r\nb" the CR is at 3, and the next line starts at 5.
            const char* cr =
                static_cast<const char*>(std::memchr(p, '\r', static_cast<std::size_t>((nl ? nl : end) - p)));
            const char* eol = nullptr;
            const char* next = nullptr;
            LineEnd lineEnd = LineEnd::None;
            if (cr) {
                if (cr + 1 == end && !final)
                    break; // a CR LF may be split between pieces
                eol = cr;
                lineEnd = cr + 1 < end && cr[1] == '\n' ? LineEnd::CrLf : LineEnd::Cr;
                next = cr + (lineEnd == LineEnd::CrLf ? 2 : 1);
            } else if (nl) {
                eol = nl;
                lineEnd = LineEnd::Lf;
                next = nl + 1;
            } else if (final) {
                eol = next = end;
            } else {
                break;
            }
            line(Line{QByteArrayView(p, eol), lineEnd, QByteArrayView(p, next)}, true);
            p = next;
        }
        // A copy, since the piece is not there any more when the next one arrives.
        if (p < end && !final)
            pending = QByteArray(p, end - p);
    }

    // Ends the line a piece ended in with the start of the next one. Where the rest of data
    // begins, or null when all of it went into the line.
    const char* completePending(QByteArrayView data, bool final)
    {
        const char* const begin = data.data();
        const char* const end = begin + data.size();
        // The line stopped at a CR that was the last byte of its piece. Only now can it be told
        // whether an LF follows; if so, that byte belongs to this line and is skipped in data.
        if (pending.endsWith('\r')) {
            const bool crlf = !data.isEmpty() && data.front() == '\n';
            if (crlf)
                pending.append('\n');
            pendingLine(crlf ? LineEnd::CrLf : LineEnd::Cr);
            return data.isEmpty() ? nullptr : begin + (crlf ? 1 : 0);
        }
        if (data.isEmpty()) { // the end of the file
            if (final)
                pendingLine(LineEnd::None);
            return nullptr;
        }
        const char* nl = static_cast<const char*>(std::memchr(begin, '\n', static_cast<std::size_t>(data.size())));
        const char* cr =
            static_cast<const char*>(std::memchr(begin, '\r', static_cast<std::size_t>((nl ? nl : end) - begin)));
        // Again a CR as the last byte: the line stays pending, and the next call takes the branch
        // above.
        if (cr && cr + 1 == end && !final) {
            pending.append(data);
            return nullptr;
        }
        if (cr) {
            const bool crlf = cr + 1 < end && cr[1] == '\n';
            const char* next = cr + (crlf ? 2 : 1);
            // With "ke" pending and "y=1\r\nz" arriving, the line becomes "key=1\r\n" and scan
            // goes on at "z".
            pending.append(QByteArrayView(begin, next));
            pendingLine(crlf ? LineEnd::CrLf : LineEnd::Cr);
            return next;
        }
        if (nl) {
            pending.append(QByteArrayView(begin, nl + 1));
            pendingLine(LineEnd::Lf);
            return nl + 1;
        }
        // No line end in this piece, so a long line may gather over several pieces.
        pending.append(data);
        if (final)
            pendingLine(LineEnd::None);
        return nullptr;
    }

    void pendingLine(LineEnd lineEnd)
    {
        // Moved out first, so that pending is empty again and the bytes live until line() has
        // written or copied them.
        const QByteArray raw = std::move(pending);
        pending = QByteArray();
        const QByteArrayView view(raw);
        line(Line{view.first(view.size() - EndBytes(lineEnd).size()), lineEnd, view}, false);
    }

    // One line of the file, in order.
    void line(const Line& line, bool inPiece)
    {
        qsizetype first = 0;
        while (first < line.text.size() && (line.text[first] == ' ' || line.text[first] == '\t'))
            ++first;
        const bool bracket = first < line.text.size() && line.text[first] == '[';
        // Outside an edited section only a header matters, and that needs '[' as its first
        // character after blanks, so other lines are copied without being parsed.
        if (current < 0 && !bracket) {
            pass(line, inPiece);
            return;
        }
        // Parsed without copying the text; the result must not outlive the line.
        const IniLine parsed = IniLine::parse(QByteArray::fromRawData(line.text.data(), line.text.size()), line.end);
        if (parsed.kind == IniLine::Kind::Header) {
            endSection();
            const int at = sectionOf(parsed.name());
            // Only the first section of a name is edited; later ones with the same name are copied
            // unchanged.
            if (at < 0 || sections[static_cast<std::size_t>(at)].found) {
                pass(line, inPiece);
                return;
            }
            startSection(at, line);
            return;
        }
        if (current < 0)
            pass(line, inPiece);
        else
            keyedLine(line, parsed, inPiece);
    }

    void startSection(int at, const Line& headerLine)
    {
        SectionPlan& section = sections[static_cast<std::size_t>(at)];
        section.found = true;
        current = at;
        replacing = section.firstReplace != SectionPlan::None;
        if (replacing) {
            // Copied, because the header is needed in endSection, when its piece may be long gone.
            header = IniLine::parse(headerLine.text.toByteArray(), headerLine.end);
            blankRun.clear();
        }
        held.clear();
        heldBytes.clear();
        mayInsert = 0;
        for (const KeyPlan& key : section.keys)
            mayInsert += key.mayInsert();
        passing = mayInsert == 0;
        // If keys may be added, the header becomes the first held line: in a section without
        // staying keys, new keys go right after it.
        if (passing)
            out(headerLine.raw, headerLine.text.size(), false);
        else
            hold(headerLine.raw, headerLine.text.size());
    }

    void hold(QByteArrayView raw, qsizetype textSize)
    {
        held.push_back(HeldLine{static_cast<qsizetype>(heldBytes.size()), raw.size(), textSize, -1});
        heldBytes.append(raw.data(), static_cast<std::size_t>(raw.size()));
    }

    // Writes what is held: a key that stays came after it.
    void release()
    {
        // A replaced section needs its lines one by one, so that out() can pick the blank ones.
        // Otherwise heldBytes goes out in one write; dropped lines have no bytes in it.
        if (replacing) {
            for (const HeldLine& line : held)
                if (line.removedKey < 0)
                    out(QByteArrayView(heldBytes.data() + line.begin, line.size), line.textSize, false);
        } else {
            write(QByteArrayView(heldBytes.data(), static_cast<qsizetype>(heldBytes.size())));
        }
        heldBytes.clear();
        held.clear();
    }

    // Notes the first line of a planned key. A key that is only set can no longer need adding, so
    // the count falls. With a and b to set and both in the file, it goes from 2 to 0; the held
    // lines are then released, and the rest of the section passes straight through.
    void see(SectionPlan& section, int at)
    {
        KeyPlan& key = section.keys[static_cast<std::size_t>(at)];
        if (key.seen)
            return;
        const bool before = key.mayInsert();
        key.seen = true;
        if (before && !key.mayInsert() && --mayInsert == 0 && !passing) {
            release();
            passing = true;
        }
    }

    void keyedLine(const Line& line, const IniLine& parsed, bool inPiece)
    {
        SectionPlan& section = sections[static_cast<std::size_t>(current)];
        // Lines that are not keys wait while a key may be added, since it would go before them if
        // no further key stays.
        if (parsed.kind != IniLine::Kind::Key) {
            if (passing)
                out(line.raw, line.text.size(), inPiece);
            else
                hold(line.raw, line.text.size());
            return;
        }
        const int at = section.find(parsed.name());
        // Every line of a removed key is dropped, duplicates included, even if a later edit sets
        // the key again; endKeyed then adds it anew.
        if (at >= 0 && section.keys[static_cast<std::size_t>(at)].removes) {
            see(section, at);
            if (!passing)
                held.push_back(HeldLine{0, 0, 0, at});
            return;
        }
        // A planned key that is not removed has at least one SetValue, so lastValue is set. Later
        // duplicates of the key fall through and stay as they are.
        if (at >= 0 && !section.keys[static_cast<std::size_t>(at)].seen) {
            see(section, at);
            // The first line of the key takes the value, under the name as the file spells it.
            QByteArray text = parsed.name().toByteArray();
            text.append('=').append(section.keys[static_cast<std::size_t>(at)].lastValue);
            const qsizetype textSize = text.size();
            // A last line of the file without a line end gets CR LF here.
            text.append(EndBytes(line.end == LineEnd::None ? LineEnd::CrLf : line.end));
            // Asked only after see(), which may just have switched to passing.
            if (passing) {
                out(text, textSize, false);
            } else {
                // This key stays, so what was held before it is settled, and the key becomes the
                // first held line.
                release();
                hold(text, textSize);
            }
            return;
        }
        if (passing) {
            out(line.raw, line.text.size(), inPiece);
        } else {
            release();
            hold(line.raw, line.text.size());
        }
    }

    // Closes the edited section, at the next header line or at the end of the file. endKeyed must
    // run while `replacing` is still set, so that its lines land in blankRun; only then is the
    // small document built.
    void endSection()
    {
        if (current < 0)
            return;
        const SectionPlan& section = sections[static_cast<std::size_t>(current)];
        current = -1;
        if (!passing)
            endKeyed(section);
        if (replacing) {
            replacing = false;
            // What is left of the section is small: its header and blank lines, then the
            // entries. The remaining edits apply to that as to the parsed file.
            IniDocument doc = IniDocument::ofSection(std::move(header), std::move(blankRun));
            header = IniLine();
            blankRun.clear();
            for (std::size_t i = section.firstReplace; i < section.edits.size(); ++i)
                ApplyProfileEdit(doc, *section.edits[i]);
            write(doc.serialize());
        }
    }

    // The keys the section lacked, added in turn: each goes after the section's last key at
    // its time, which a removal may have moved back into what is held.
    void endKeyed(const SectionPlan& section)
    {
        struct Added {
            QByteArrayView key;
            QByteArrayView value;
            bool live = true;
        };
        std::vector<Added> added;
        std::vector<int> addedAt(section.keys.size(), -1);
        std::vector<char> present(section.keys.size());
        for (std::size_t i = 0; i < section.keys.size(); ++i)
            present[i] = section.keys[i].seen;
        std::size_t liveAdded = 0;
        std::size_t anchor = 0; // the held line the added keys follow
        bool endFirst = false;
        const std::size_t planned = std::min(section.firstReplace, section.edits.size());
        for (std::size_t e = 0; e < planned; ++e) {
            const ProfileEdit* edit = section.edits[e];
            const auto at = static_cast<std::size_t>(section.find(edit->key));
            if (edit->kind == ProfileEdit::Kind::RemoveKey) {
                present[at] = false;
                if (addedAt[at] >= 0) {
                    added[static_cast<std::size_t>(addedAt[at])].live = false;
                    addedAt[at] = -1;
                    --liveAdded;
                }
                continue;
            }
            // The file's own line still stands here: either keyedLine gave it the last value, or a
            // later edit in the list removes it.
            if (present[at])
                continue;
            if (addedAt[at] >= 0) {
                added[static_cast<std::size_t>(addedAt[at])].value = edit->value;
                continue;
            }
            // With no added key alive, the place is found anew: the last dropped line whose
            // removal has not been replayed yet, else the first held line. Take "a=1", a blank
            // line and "x=1". Setting b and then removing x puts b after the blank; removing x
            // first puts b right after "a=1".
            if (liveAdded == 0) {
                anchor = 0;
                for (std::size_t i = held.size(); i-- > 1;) {
                    if (held[i].removedKey >= 0 && present[static_cast<std::size_t>(held[i].removedKey)]) {
                        anchor = i;
                        break;
                    }
                }
                // Stays true even if the added key is removed again later.
                endFirst = endFirst || anchor == 0;
            }
            addedAt[at] = static_cast<int>(added.size());
            added.push_back(Added{edit->key, edit->value});
            ++liveAdded;
        }
        for (std::size_t i = 0; i < held.size(); ++i) {
            const HeldLine& line = held[i];
            if (line.removedKey < 0) {
                const QByteArrayView raw(heldBytes.data() + line.begin, line.size);
                // Equal sizes mean no line end, as for "k=1" at the end of the file; adding b=2
                // then gives "k=1\r\nb=2\r\n" and not one joined line.
                if (i == 0 && endFirst && line.size == line.textSize)
                    out(raw.toByteArray().append(CrLf), line.textSize, false);
                else
                    out(raw, line.textSize, false);
            }
            if (i != anchor)
                continue;
            // Added keys follow the anchor line in the order in which they were first set, without
            // those removed again.
            for (const Added& key : added) {
                if (!key.live)
                    continue;
                QByteArray text = key.key.toByteArray();
                text.append('=').append(key.value);
                const qsizetype textSize = text.size();
                out(text.append(CrLf), textSize, false);
            }
        }
        held.clear();
        heldBytes.clear();
    }

    // Completes the output; call it once, after the last piece.
    bool finish()
    {
        if (outcome != Outcome::Going)
            return false;
        // A file shorter than the probe size, or none at all, is still in `head` and is handled
        // here in full.
        if (!headDone) {
            if (!startBody(true))
                return false;
        } else {
            // Empty data with `final` set completes the pending line.
            scan({}, true);
        }
        endSection();
        flushRun();
        // The sections the file lacks, made as the parsed file makes them.
        IniDocument missing = IniDocument::parse({});
        for (std::size_t i = 0; i < edits.size(); ++i)
            if (!sections[static_cast<std::size_t>(sectionOfEdit[i])].found)
                ApplyProfileEdit(missing, edits[i]);
        const QByteArray tail = missing.serialize();
        if (!tail.isEmpty()) {
            // Keeps the first added header off an unfinished last line. Nothing written means an
            // empty file, which needs no separator.
            if (wrote && lastByte != '\n' && lastByte != '\r')
                put(CrLf);
            put(tail);
        }
        return outcome == Outcome::Going;
    }
};

// Must hold before a ProfileStreamEdit is made, as plan() has no case for ReplaceFile. Section
// names and set keys must survive being written and read back; a key to remove is never written,
// so it is not tested.
bool ProfileStreamEdit::CanStream(const std::vector<ProfileEdit>& edits)
{
    for (const ProfileEdit& edit : edits) {
        if (edit.kind == ProfileEdit::Kind::ReplaceFile || !PlainSection(edit.section))
            return false;
        if (edit.kind == ProfileEdit::Kind::SetValue && !PlainKey(edit.key))
            return false;
    }
    return true;
}

// The list is kept by reference and must outlive this object.
ProfileStreamEdit::ProfileStreamEdit(const std::vector<ProfileEdit>& edits, Sink sink)
    : state_(std::make_unique<State>(edits, std::move(sink)))
{
}

// Defined here, where State is a complete type, as destroying the unique_ptr requires.
ProfileStreamEdit::~ProfileStreamEdit() = default;

// False asks the reader to stop; outcome() then tells why.
bool ProfileStreamEdit::feed(QByteArrayView piece)
{
    State& s = *state_;
    if (s.outcome != Outcome::Going)
        return false;
    if (piece.isEmpty())
        return true;
    if (!s.headDone) {
        s.head.append(piece);
        return s.head.size() < ProfileTextProbeBytes || s.startBody(false);
    }
    s.scan(piece, false);
    // The caller's piece is valid only during this call, so the run must not remain.
    s.flushRun();
    return s.outcome == Outcome::Going;
}

bool ProfileStreamEdit::finish() { return state_->finish(); }

ProfileStreamEdit::Outcome ProfileStreamEdit::outcome() const { return state_->outcome; }

QString ProfileStreamEdit::problem() const { return state_->problem; }

} // namespace nettal
