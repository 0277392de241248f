#include "store/ini_document.h"
#include "store/profile_edit.h"
#include "store/profile_stream_edit.h"
#include "support/platform/faulty_file_system.h"
#include "support/platform/small_tmpfs.h"
#include "support/store/store_fixture.h"

#include "platform/platform.h"

#include <QDir>
#include <QFile>

#include <random>
#include <sstream>
#include <string>

#include <sys/stat.h>

namespace nettal::test {
namespace {

using ProfileRewriteTest = StoreFixture;
using Kind = ProfileEdit::Kind;

QByteArray Model(const QByteArray& file, const std::vector<ProfileEdit>& edits)
{
    IniDocument doc = IniDocument::parse(file);
    for (const ProfileEdit& edit : edits)
        ApplyProfileEdit(doc, edit);
    return doc.serialize();
}

std::string Escaped(QByteArrayView bytes)
{
    std::string out = "\"";
    for (const char c : bytes) {
        const auto u = static_cast<unsigned char>(c);
        if (c == '\r')
            out += "\\r";
        else if (c == '\n')
            out += "\\n\"\n  \"";
        else if (c == '"' || c == '\\')
            out += std::string("\\") + c;
        else if (u < 0x20 || u >= 0x7f)
            out += "\\x" + QByteArray::number(u, 16).rightJustified(2, '0').toStdString();
        else
            out += c;
    }
    return out + "\"";
}

// Where two outputs part, with some bytes around it: a whole file of many lines says little.
std::string Parting(const QByteArray& got, const QByteArray& want)
{
    qsizetype at = 0;
    while (at < got.size() && at < want.size() && got[at] == want[at])
        ++at;
    const qsizetype from = std::max<qsizetype>(0, at - 80);
    return "differ at byte " + std::to_string(at) + " of " + std::to_string(want.size())
        + "\n got: " + Escaped(got.mid(from, 160)) + "\n want: " + Escaped(want.mid(from, 160));
}

std::string Described(const QByteArray& file, const std::vector<ProfileEdit>& edits)
{
    static const char* const Kinds[] = {"SetValue", "ReplaceSection", "RemoveKey", "ReplaceFile"};
    std::ostringstream out;
    out << "file:\n  " << (file.size() < 2000 ? Escaped(file) : std::to_string(file.size()) + " bytes") << "\nedits:";
    for (const ProfileEdit& edit : edits) {
        out << "\n  " << Kinds[static_cast<int>(edit.kind)] << " [" << Escaped(edit.section) << "] "
            << Escaped(edit.key) << " = " << Escaped(edit.value);
        for (const QByteArray& entry : edit.entries)
            out << " {" << Escaped(entry) << "}";
    }
    return out.str();
}

// The stream fed in pieces of the sizes `pieceSize` picks.
std::optional<QByteArray> Streamed(const QByteArray& file, const std::vector<ProfileEdit>& edits,
                                   const std::function<qsizetype()>& pieceSize)
{
    QByteArray out;
    ProfileStreamEdit stream(edits, [&out](QByteArrayView bytes) {
        out.append(bytes);
        return true;
    });
    for (qsizetype at = 0; at < file.size();) {
        const qsizetype n = std::min(pieceSize(), file.size() - at);
        if (!stream.feed(QByteArrayView(file).sliced(at, n)))
            return std::nullopt;
        at += n;
    }
    if (!stream.finish())
        return std::nullopt;
    return out;
}

// The rewritten file is the parsed file with the same edits applied.
TEST_F(ProfileRewriteTest, GivesWhatTheEditsGiveOnTheParsedFile)
{
    const QByteArray before = "; kept\r\n[Settings]\r\nA=1\r\n\r\n[12.03.2024|10:00:00]\nSent=5\n";
    writeIni(before);
    const std::vector<ProfileEdit> edits = {
        {ProfileEdit::Kind::SetValue, "settings", "a", "2", {}},
        {ProfileEdit::Kind::ReplaceSection, "13.03.2024|10:00:00", {}, {}, {"Sent=6", "Rcvd=7"}},
        {ProfileEdit::Kind::RemoveKey, "12.03.2024|10:00:00", "Sent", {}, {}},
    };
    IniDocument model = IniDocument::parse(before);
    for (const ProfileEdit& edit : edits)
        ApplyProfileEdit(model, edit);
    QString error;
    ASSERT_TRUE(RewriteProfile(iniPath(), edits, &error)) << error.toStdString();
    EXPECT_EQ(readIni(), model.serialize());
}

// Files as users, editors and other programs leave them, and edits as the store makes them,
// with names that differ only in case, so that the first of a name must win.
class Generator {
public:
    explicit Generator(std::uint64_t seed) : random_(seed) {}

    QByteArray file()
    {
        QByteArray out;
        if (pick(6) == 0)
            out += "\xEF\xBB\xBF";
        const int ends = pick(4); // one kind of line end, or any mix
        const auto end = [&] {
            static const char* const Ends[] = {"\r\n", "\n", "\r"};
            return QByteArray(Ends[ends < 3 ? ends : pick(3)]);
        };
        for (int i = pick(3); i > 0; --i)
            out += otherLine() + end();
        const bool bulk = pick(3) == 0; // past the start the text check reads: pieces matter
        for (int s = bulk ? 3 + pick(4) : pick(6); s > 0; --s) {
            out += header() + end();
            for (int n = bulk ? pick(400) : pick(7); n > 0; --n)
                out += (pick(3) == 0 ? otherLine() : keyLine()) + end();
        }
        if (!out.isEmpty() && pick(3) == 0) // the last line without its end
            while (out.endsWith('\n') || out.endsWith('\r'))
                out.chop(1);
        return out;
    }

    std::vector<ProfileEdit> edits()
    {
        std::vector<ProfileEdit> out;
        // Now and then a batch on one section, replaced more than once: the later
        // replacements then apply to what the first one kept.
        const bool oneSection = pick(4) == 0;
        const QByteArray focus = sectionName();
        for (int n = 1 + pick(8); n > 0; --n) {
            ProfileEdit edit;
            const int roll = oneSection ? 10 + pick(29) : pick(40);
            edit.kind = roll < 20 ? Kind::SetValue
                : roll < 27       ? Kind::ReplaceSection
                : roll < 39       ? Kind::RemoveKey
                                  : Kind::ReplaceFile;
            edit.section = pick(30) == 0 ? QByteArray(" odd\nname") : oneSection ? focus : sectionName();
            edit.key = pick(30) == 0 ? QByteArray(";odd") : keyName();
            edit.value = value();
            if (edit.kind == Kind::ReplaceSection)
                for (int e = pick(4); e > 0; --e)
                    edit.entries.push_back(pick(3) == 0 ? otherLine() : keyLine());
            if (edit.kind == Kind::ReplaceFile)
                edit.value = file();
            out.push_back(std::move(edit));
        }
        return out;
    }

    qsizetype pieceSize() { return 1 + pick(pick(2) == 0 ? 8 : 300); }
    int pick(int n) { return static_cast<int>(random_() % static_cast<std::uint64_t>(n)); }

private:
    template <std::size_t N>
    QByteArray any(const char* const (&names)[N])
    {
        return QByteArray(names[pick(static_cast<int>(N))]);
    }
    QByteArray sectionName()
    {
        static const char* const Names[] = {
            "Settings", "settings", "SETTINGS", "12.03.2024|10:00:00", "13.03.2024|10:00:00", "A", "a", "New|1"};
        return any(Names);
    }
    QByteArray keyName()
    {
        static const char* const Names[] = {"Sent", "sent", "Rcvd", "DateStamp1", "datestamp1", "DateStamp2", "k", "K"};
        return any(Names);
    }
    QByteArray value()
    {
        static const char* const Values[] = {"", "1", "two words", "\"quoted\"", " blanks ", "'x'", "7"};
        return any(Values);
    }
    QByteArray header()
    {
        static const char* const Forms[] = {"[%1]", "  [ %1 ]  ", "[%1] ; note", "\t[%1]"};
        return QByteArray(Forms[pick(4)]).replace("%1", sectionName());
    }
    QByteArray keyLine()
    {
        static const char* const Forms[] = {"%1=%2", " %1 = %2 ", "%1=\"%2\"", "%1=", "%1 =%2"};
        return QByteArray(Forms[pick(5)]).replace("%1", keyName()).replace("%2", value());
    }
    QByteArray otherLine()
    {
        static const char* const Lines[] = {"",       "",          "  ",       "\t",        "; comment",
                                            "# hash", "no equals", "=no name", "[unclosed", "  ;[x]"};
        return any(Lines);
    }

    std::mt19937_64 random_;
};

// NETTAL_PROFILE_REWRITE_SEED=<seed> runs one sequence again; NETTAL_PROFILE_REWRITE_SEQUENCES
// sets how many run.
TEST_F(ProfileRewriteTest, GivesWhatTheEditsGiveOnTheParsedFileForAnyFileAndEdits)
{
    const bool oneSeed = qEnvironmentVariableIsSet("NETTAL_PROFILE_REWRITE_SEED");
    const std::uint64_t first = oneSeed ? qEnvironmentVariable("NETTAL_PROFILE_REWRITE_SEED").toULongLong() : 20270103;
    const int asked = qEnvironmentVariableIntValue("NETTAL_PROFILE_REWRITE_SEQUENCES");
    const int sequences = oneSeed ? 1 : asked > 0 ? asked : 1500;
    int streamed = 0;
    for (int s = 0; s < sequences && !HasFailure(); ++s) {
        const std::uint64_t seed = first + static_cast<std::uint64_t>(s);
        Generator generate(seed);
        const QByteArray file = generate.file();
        const std::vector<ProfileEdit> edits = generate.edits();
        const QByteArray model = Model(file, edits);
        const std::string trace = "seed " + std::to_string(seed)
            + " (NETTAL_PROFILE_REWRITE_SEED=" + std::to_string(seed) + ")\n" + Described(file, edits);
        if (ProfileStreamEdit::CanStream(edits)) {
            ++streamed;
            const std::optional<QByteArray> out = Streamed(file, edits, [&] { return generate.pieceSize(); });
            ASSERT_TRUE(out.has_value()) << trace;
            EXPECT_TRUE(*out == model) << Parting(*out, model) << "\n" << trace;
        }
        // The file itself, with a missing file now and then.
        const bool missing = file.isEmpty() && generate.pick(2) == 0;
        if (missing)
            QFile::remove(iniPath());
        else
            writeIni(file);
        QString error;
        ASSERT_TRUE(RewriteProfile(iniPath(), edits, &error)) << error.toStdString() << "\n" << trace;
        EXPECT_TRUE(readIni() == model) << Parting(readIni(), model) << "\n" << trace;
    }
    EXPECT_GT(streamed, sequences / 2);
}

// The cases the generated files leave to chance: a CR LF split between pieces, a mark split
// between the first pieces, a key added after keys a removal moved back, a key added and
// removed again, a UTF-16 file.
TEST_F(ProfileRewriteTest, GivesWhatTheParsedFileGivesWhereAStreamMustWait)
{
    const QByteArray bulk = QByteArray("; padding\r\n").repeated(500);
    struct Case {
        const char* what;
        QByteArray file;
        std::vector<ProfileEdit> edits;
    };
    const std::vector<Case> cases = {
        {"a CR LF at every piece border",
         bulk + "[S]\r\nk=1\r\n\r\n; end\r\n[T]\r\nx=1",
         {{Kind::SetValue, "s", "new", "2", {}}, {Kind::SetValue, "T", "x", "3", {}}}},
        {"the new key goes after the last key left",
         bulk + "[S]\nk=1\n; about m\nm=2\n\n[U]\nu=1\n",
         {{Kind::RemoveKey, "S", "m", {}, {}}, {Kind::SetValue, "S", "n", "3", {}}}},
        {"a key added and removed ends the line before it",
         bulk + "[S]\nk=1",
         {{Kind::SetValue, "S", "n", "3", {}}, {Kind::RemoveKey, "S", "N", {}, {}}}},
        {"a section replaced after a removal keeps the blank lines the removal joined",
         bulk + "[S]\nk=1\n\nm=2\n  \n[T]\n",
         {{Kind::RemoveKey, "S", "m", {}, {}},
          {Kind::ReplaceSection, "S", {}, {}, {"a=1"}},
          {Kind::SetValue, "S", "b", "2", {}}}},
        {"a section added after a last line without its end",
         "\xEF\xBB\xBF[S]\r\nk=1",
         {{Kind::SetValue, "New", "k", "1", {}}, {Kind::ReplaceSection, "s", {}, {}, {}}}},
        {"a section under a header ended by a bare CR replaced twice keeps its blank line last",
         bulk + "[S]\rk=1\r\n\n[T]\r\n",
         {{Kind::ReplaceSection, "S", {}, {}, {}}, {Kind::ReplaceSection, "s", {}, {}, {"a=1", "b=2"}}}},
        {"UTF-16 with its mark",
         QByteArray("\xFF\xFE[\0S\0]\0\r\0\n\0k\0=\0001\0", 20),
         {{Kind::SetValue, "S", "k", "2", {}}}},
    };
    for (const Case& c : cases) {
        const QByteArray model = Model(c.file, c.edits);
        for (const qsizetype piece : {qsizetype(1), qsizetype(2), qsizetype(4099)}) {
            if (!ProfileStreamEdit::CanStream(c.edits) || c.file.startsWith("\xFF\xFE"))
                break;
            const std::optional<QByteArray> out = Streamed(c.file, c.edits, [piece] { return piece; });
            ASSERT_TRUE(out.has_value()) << c.what;
            EXPECT_EQ(Escaped(*out), Escaped(model)) << c.what << ", pieces of " << piece;
        }
        writeIni(c.file);
        QString error;
        ASSERT_TRUE(RewriteProfile(iniPath(), c.edits, &error)) << c.what << ": " << error.toStdString();
        EXPECT_EQ(Escaped(readIni()), Escaped(model)) << c.what;
    }
}

// Each write reads the file as the last one left it, not the lines that write had in mind: a
// section emptied under a header ended by a bare CR leaves CR then an empty LF line, which read
// back are one CR LF, so the blank line is gone for the next write.
TEST_F(ProfileRewriteTest, AWriteReadsTheBytesTheLastWriteLeft)
{
    writeIni("[S]\rk=1\r\n\n[T]\r\n");
    QString error;
    ASSERT_TRUE(RewriteProfile(iniPath(), {{Kind::ReplaceSection, "S", {}, {}, {}}}, &error)) << error.toStdString();
    EXPECT_EQ(Escaped(readIni()), Escaped("[S]\r\n[T]\r\n"));
    ASSERT_TRUE(RewriteProfile(iniPath(), {{Kind::ReplaceSection, "S", {}, {}, {"a=1"}}}, &error))
        << error.toStdString();
    EXPECT_EQ(Escaped(readIni()), Escaped("[S]\r\na=1\r\n[T]\r\n"));
}

// What the file is not: not text (refused, not written over, as the parsed file refuses it),
// a FIFO (not waited on), a full disk half-way (the old file stays, nothing beside it).
TEST_F(ProfileRewriteTest, LeavesTheFileAsItWasWhenItCannotBeRewritten)
{
    const std::vector<ProfileEdit> edits = {{Kind::SetValue, "Settings", "A", "2", {}}};
    const auto onlyTheFile = [&] {
        EXPECT_EQ(QDir(folder()).entryList(QDir::Files | QDir::Hidden | QDir::System),
                  QStringList{QStringLiteral("Nettal.ini")});
    };
    struct NotText {
        const char* what;
        QByteArray file;
        const char* reason;
    };
    const NotText notText[] = {
        // Past the first pieces of a small read, but where the check looks.
        {"binary data near the start",
         "[Settings]\r\n" + QByteArray(3000, 'a') + QByteArray(300, '\0') + QByteArray(9000, 'a'),
         "it holds binary data, so it is no text file"},
        {"NUL bytes only", QByteArray(5000, '\0'), "it holds only NUL bytes, so it is no text file"},
        {"UTF-16 without a mark", QByteArray("[\0S\0]\0\r\0\n\0", 10), "UTF-16 text without a byte-order mark"},
        {"damaged UTF-16", QByteArray("\xFF\xFE[\0S\0]", 7), "UTF-16 text that is damaged"},
    };
    for (const NotText& c : notText) {
        writeIni(c.file);
        QString error;
        EXPECT_FALSE(RewriteProfile(iniPath(), edits, &error)) << c.what;
        EXPECT_TRUE(error.contains(QLatin1String(c.reason))) << c.what << ": " << error.toStdString();
        EXPECT_EQ(readIni(), c.file) << c.what;
        onlyTheFile();
    }

    const QByteArray text = "[Settings]\r\nA=1\r\n" + QByteArray("DateStamp=1\r\n").repeated(200000);
    writeIni(text);
    FaultyFileSystem faulty;
    platform().fileSystem = &faulty;
    faulty.failStreamAfter = 100000;
    QString error;
    EXPECT_FALSE(RewriteProfile(iniPath(), edits, &error));
    EXPECT_EQ(error, QStringLiteral("No space left on device"));
    EXPECT_EQ(readIni(), text);
    onlyTheFile();
    platform().fileSystem = &fileSystem;

    QFile::remove(iniPath());
    ASSERT_EQ(::mkfifo(QFile::encodeName(iniPath()).constData(), 0600), 0);
    error.clear();
    EXPECT_FALSE(RewriteProfile(iniPath(), edits, &error));
    EXPECT_EQ(error, QStringLiteral("it is a FIFO, not a regular file"));
}

// A real full disk half-way through the new file: the system's words, the old file whole and
// nothing beside it.
TEST_F(ProfileRewriteTest, ReportsARealFullDiskAndKeepsTheOldFile)
{
    SmallTmpfs tmpfs;
    const QString disk = folder() + QStringLiteral("/disk");
    if (const std::string why = tmpfs.mount(disk); !why.empty())
        GTEST_SKIP() << why;
    const QString ini = disk + QStringLiteral("/Nettal.ini");
    const QByteArray content = "[Settings]\r\n" + QByteArray("DateStamp=1\r\n").repeated(8000);
    writeFile(ini, content);
    tmpfs.fill(4096);
    QString error;
    EXPECT_FALSE(RewriteProfile(ini, {{Kind::SetValue, "Settings", "A", "2", {}}}, &error));
    EXPECT_EQ(error, QStringLiteral("No space left on device"));
    EXPECT_EQ(readFile(ini), content);
    EXPECT_TRUE(QDir(disk).entryList({QStringLiteral("*.tmp-*")}, QDir::Files | QDir::Hidden).isEmpty());
    ASSERT_TRUE(tmpfs.free());
    EXPECT_TRUE(RewriteProfile(ini, {{Kind::SetValue, "Settings", "A", "2", {}}}, &error)) << error.toStdString();
    EXPECT_TRUE(readFile(ini).endsWith("DateStamp=1\r\nA=2\r\n"));
    tmpfs.unmount();
}

} // namespace
} // namespace nettal::test
