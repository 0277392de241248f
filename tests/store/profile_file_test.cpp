/*
 * Checks the profile functions, which take the names of the Windows ones, on small files written
 * out in full. The fixture's short helpers call them on the settings file, while writeIni and
 * readIni give the exact bytes on disk, so a test can tell what a caller sees from what was
 * stored. The first tests cover lookup, quotes, cutting and numbers; then come the places where
 * writes put their lines. The last ones make reads or writes fail through a FaultyFileSystem, or
 * group writes in batches, and check that neither the file nor later reads show a change that was
 * not stored.
 */
#include "platform/platform.h"
#include "store/profile_file.h"
#include "support/platform/faulty_file_system.h"
#include "support/store/store_fixture.h"

#include <QDir>
#include <QFile>

#include <climits>

namespace nettal::test {
namespace {

// As a Windows tool leaves it: CR LF, blanks around '=', mixed case, quotes, comments, and
// a few line ends of the other kinds.
const QByteArray WindowsFile = "; written by hand\r\n"
                               "[Settings]\r\n"
                               "  RefreshInterval = 2000  \r\n"
                               "isLOCKED=1\r\n"
                               "Quoted=\"  spaced  \"\r\n"
                               "Single='x'\r\n"
                               "Mismatch=\"abc'\r\n"
                               "Empty=\r\n"
                               "lineWithoutEquals\r\n"
                               "Dup=first\r\n"
                               "dup=second\r\n"
                               "\r\n"
                               "[12.03.2024|10:00:00]\n"
                               "Sent=5\r"
                               "Rcvd=6\r\n"
                               "[settings]\r\n"
                               "Dup=other section\r\n"
                               "[a]b] trailing text\r\n"
                               "  ; Key=commented out\r\n"
                               "k = v\r\n";

// The helpers hide the path and the buffer; the tests call the functions directly where the size,
// the default or the section data is the point.
class ProfileFileTest : public StoreFixture {
protected:
    // The default "<default>" tells a missing key from an empty value. The size must be 1 to 2048:
    // the count returned leaves out the closing NUL, so buffer[n] has to exist and hold it.
    QByteArray read(const char* section, const char* key, DWORD size = 128)
    {
        char buffer[2048];
        const DWORD n = GetPrivateProfileStringA(section, key, "<default>", buffer, size, iniPath());
        EXPECT_EQ(buffer[n], '\0');
        return QByteArray(buffer, n);
    }
    // The default of -1 tells a missing key from a value without digits, which reads as 0.
    int readInt(const char* section, const char* key)
    {
        return static_cast<int>(GetPrivateProfileIntA(section, key, -1, iniPath()));
    }
    // Nonzero means the write was taken, 0 that it was refused or failed.
    int write(const char* section, const char* key, const QByteArray& value)
    {
        return WritePrivateProfileStringA(section, key, value, iniPath());
    }
};

// The cases fix the lookup rules. Names match in any case, the first of two equal keys or sections
// wins, and a line without '=' is no key. A matching pair of quotes is dropped and the blanks
// inside kept, but a mismatched pair stays. A header runs to its last ']', so "[a]b] trailing
// text" opens "a]b".
TEST_F(ProfileFileTest, ReadsFilesAsWindowsToolsWriteThem)
{
    writeIni(WindowsFile);
    const struct {
        const char* section;
        const char* key;
        QByteArray expected;
    } cases[] = {
        {"Settings", "refreshinterval", "2000"},
        {"SETTINGS", "IsLocked", "1"},
        {"Settings", "Quoted", "  spaced  "},
        {"Settings", "Single", "x"},
        {"Settings", "Mismatch", "\"abc'"},
        {"Settings", "Empty", ""},
        {"Settings", "lineWithoutEquals", "<default>"},
        {"Settings", "Dup", "first"},
        {"12.03.2024|10:00:00", "sent", "5"},
        {"12.03.2024|10:00:00", "Rcvd", "6"},
        {"a]b", "k", "v"},
        {"a]b", "Key", "<default>"},
        {"Nowhere", "k", "<default>"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(read(c.section, c.key), c.expected) << c.section << " / " << c.key;
}

TEST_F(ProfileFileTest, ValueIsCutToTheBufferAndMissingFileGivesTheDefault)
{
    // No file has been written yet, so this reads a missing one.
    EXPECT_EQ(read("Settings", "Any"), "<default>");
    writeIni("[S]\r\nk=abcdef\r\n");
    // The size counts the closing NUL: 4 leaves three characters of "abcdef", and 1 leaves none.
    // With a size of 0 not even the NUL may be written, which the untouched byte shows.
    EXPECT_EQ(read("S", "k", 4), "abc");
    EXPECT_EQ(read("S", "k", 1), "");
    char untouched = 'z';
    EXPECT_EQ(GetPrivateProfileStringA("S", "k", "", &untouched, 0, iniPath()), 0u);
    EXPECT_EQ(untouched, 'z');

    // A default loses its trailing blanks, not its leading ones; a found value keeps what the
    // quotes hold.
    char buffer[32];
    const DWORD n = GetPrivateProfileStringA("S", "missing", " two  words \t ", buffer, sizeof buffer, iniPath());
    EXPECT_EQ(QByteArray(buffer, n), " two  words");
}

TEST_F(ProfileFileTest, SeveralKeysOfASectionReadAsOneByOne)
{
    writeIni(WindowsFile);
    const QByteArrayView keys[] = {"refreshinterval", "Quoted", "Missing", "Dup"};
    // There is no default here: a missing key gives an empty view, as "Missing" does.
    QByteArrayView values[4];
    GetPrivateProfileValues("settings", keys, values, 4, 5, iniPath()); // cut to 4 as a buffer of 5 holds
    const QByteArray expected[] = {"2000", "  sp", "", "firs"};
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ(values[i].toByteArray(), expected[i]) << i;
    // values[0] still holds "2000" from the call above, so this also shows that a missing section
    // clears the old result.
    GetPrivateProfileValues("Nowhere", keys, values, 1, 128, iniPath());
    EXPECT_TRUE(values[0].isEmpty());
}

// Reading stops at the first character that is no digit, and numbers out of range are held at
// INT_MAX or INT_MIN. Text without digits is 0, but an empty value counts as missing and gives the
// default.
TEST_F(ProfileFileTest, IntegersReadTheLeadingDigits)
{
    const struct {
        QByteArray value;
        int expected;
    } cases[] = {
        {"42", 42},
        {"+7", 7},
        {"-5", -5},
        {"12abc", 12},
        {"abc", 0},
        {"-", 0},
        {"", -1},
        {"\"15\"", 15},
        {"2147483647", INT_MAX},
        {"99999999999", INT_MAX},
        {"-99999999999", INT_MIN},
    };
    for (const auto& c : cases) {
        writeIni("[S]\r\nk=" + c.value + "\r\n");
        EXPECT_EQ(readInt("S", "k"), c.expected) << c.value.constData();
    }
    EXPECT_EQ(readInt("S", "missing"), -1);
    EXPECT_EQ(readInt("Missing", "k"), -1);
}

TEST_F(ProfileFileTest, WritesChangeOnlyTheirLines)
{
    writeIni(WindowsFile);
    EXPECT_NE(write("SETTINGS", "REFRESHINTERVAL", "500"), 0); // keeps the file's spelling
    EXPECT_NE(write("12.03.2024|10:00:00", "IPAddress", "10.0.0.1"), 0); // after the section's last key
    EXPECT_NE(write("New", "Key", "value"), 0); // a new section at the end
    QByteArray expected = WindowsFile;
    // The changed line is written anew: the key keeps its spelling, while the blanks around the
    // name, the '=' and the value go.
    expected.replace("  RefreshInterval = 2000  \r\n", "RefreshInterval=500\r\n");
    expected.replace("Rcvd=6\r\n", "Rcvd=6\r\nIPAddress=10.0.0.1\r\n");
    expected += "[New]\r\nKey=value\r\n";
    EXPECT_EQ(readIni(), expected);
    EXPECT_EQ(read("settings", "RefreshInterval"), "500");
}

TEST_F(ProfileFileTest, NewKeysGoBeforeTheBlankLinesThatCloseTheSection)
{
    // y=2 must get a line end before w=4 is added, or the two would run together as one line.
    writeIni("[A]\r\nx=1\r\n\r\n[B]\r\ny=2"); // no line end at the very end
    EXPECT_NE(write("A", "z", "3"), 0);
    EXPECT_NE(write("B", "w", "4"), 0);
    EXPECT_EQ(readIni(), QByteArray("[A]\r\nx=1\r\nz=3\r\n\r\n[B]\r\ny=2\r\nw=4\r\n"));
}

TEST_F(ProfileFileTest, SectionWriteReplacesTheWholeSection)
{
    writeIni("[Settings]\r\nLastState=a\r\n[Rec]\r\nSent=1\r\nOld=x\r\n\r\n[Tail]\r\nt=1\r\n");
    // The length is given because a QByteArray made from a plain literal would end at the first
    // NUL. The header keeps its spelling [Rec] and the blank line after the section stays, but
    // Old, which isn't in the new list, goes.
    EXPECT_NE(WritePrivateProfileSectionA("rec", QByteArray("Sent=2\0Rcvd=3\0\0", 15), iniPath()), 0);
    EXPECT_NE(WritePrivateProfileSectionA("Fresh", QByteArray("A=1\0\0", 5), iniPath()), 0);
    EXPECT_EQ(readIni(),
              QByteArray("[Settings]\r\nLastState=a\r\n[Rec]\r\nSent=2\r\nRcvd=3\r\n\r\n[Tail]\r\nt=1\r\n"
                         "[Fresh]\r\nA=1\r\n"));
    EXPECT_EQ(read("Rec", "Old"), "<default>");
}

TEST_F(ProfileFileTest, FirstWriteCreatesTheFile)
{
    EXPECT_NE(write("Settings", "IsLocked", "0"), 0);
    EXPECT_EQ(readIni(), QByteArray("[Settings]\r\nIsLocked=0\r\n"));
}

TEST_F(ProfileFileTest, AWriteSeesAChangeMadeBehindTheCache)
{
    writeIni("[S]\r\na=1\r\n");
    EXPECT_EQ(read("S", "a"), "1");
    {
        // The read above has filled the cache with a=1. A write that started from it would bring
        // that back and lose other=kept. The inner block closes the file, so its bytes are on disk
        // before the next write.
        QFile f(iniPath()); // another program, straight to the disk
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write("[S]\r\na=2\r\nother=kept\r\n");
    }
    EXPECT_NE(write("S", "b", "3"), 0);
    EXPECT_EQ(readIni(), QByteArray("[S]\r\na=2\r\nother=kept\r\nb=3\r\n"));
}

TEST_F(ProfileFileTest, JunkLongLinesAndNulBytesSurviveAWrite)
{
    const QByteArray junk = QByteArray("\x01\xff\xfe garbage\0with nul\0", 20);
    const QByteArray longLine = QByteArray(1024 * 1024, 'x');
    // The NUL is added as a byte array of its own, since a literal would be cut there.
    const QByteArray file = junk + "\r\n[S]\r\n" + longLine + "\r\nlong=" + longLine + "\r\nnul=ab"
        + QByteArray(1, '\0') + "cd\r\n=no name\r\n[unclosed\r\nk=1\r\n";
    writeIni(file);
    // The helper's buffer of 128 leaves 127 characters of the long value.
    EXPECT_EQ(read("S", "long"), longLine.left(127));
    // A read ends at the NUL, but the write below must keep the "cd" behind it.
    EXPECT_EQ(read("S", "nul"), "ab");
    EXPECT_EQ(read("S", "k"), "1"); // an unclosed bracket opens no section
    EXPECT_NE(write("S", "added", "1"), 0);
    // The new key lands at the very end, as k=1 still belongs to [S]; the rest must be the same
    // byte for byte.
    EXPECT_EQ(readIni(), file + "added=1\r\n");
}

// Were a failed read taken for an empty file, the next write would replace all the records with
// its one line. So both kinds of write must return 0 without a write reaching the file system.
TEST_F(ProfileFileTest, AFileThatCannotBeReadIsNeverReplaced)
{
    FaultyFileSystem faulty;
    platform().fileSystem = &faulty;
    const QByteArray records = "[Settings]\r\nLastDateStamp=1\r\nDateStamp1=r\r\n[r]\r\nSent=5\r\n";
    writeIni(records);
    faulty.failReads = true;
    EXPECT_EQ(read("Settings", "LastDateStamp"), "<default>");
    EXPECT_EQ(write("Settings", "IsLocked", "0"), 0);
    EXPECT_EQ(WritePrivateProfileSectionA("x", QByteArray("a=1\0\0", 5), iniPath()), 0);
    {
        // A refused write leaves nothing in the batch, so commit has nothing to store and
        // succeeds.
        ProfileWriteBatch batch;
        EXPECT_EQ(write("Settings", "IsLocked", "0"), 0);
        EXPECT_TRUE(batch.commit());
    }
    EXPECT_EQ(faulty.writes, 0);
    EXPECT_EQ(readIni(), records);
    faulty.failReads = false; // readable again: the next write sees every record
    EXPECT_NE(write("Settings", "IsLocked", "0"), 0);
    EXPECT_EQ(readIni(), records.left(records.indexOf("[r]")) + "IsLocked=0\r\n[r]\r\nSent=5\r\n");
}

// A folder in the file's place counts as unreadable: reads give their defaults and both kinds of
// write return 0.
TEST_F(ProfileFileTest, ADirectoryIsNeitherReadNorWritten)
{
    ASSERT_TRUE(QDir(folder()).mkdir(QStringLiteral("Nettal.ini")));
    EXPECT_EQ(read("S", "k"), "<default>");
    EXPECT_EQ(readInt("S", "k"), -1);
    EXPECT_EQ(write("S", "k", "1"), 0);
    EXPECT_EQ(WritePrivateProfileSectionA("S", QByteArray("a=1\0\0", 5), iniPath()), 0);
}

TEST_F(ProfileFileTest, AFailedWriteLeavesTheFileAndTheReadsAsTheyWere)
{
    FaultyFileSystem faulty;
    platform().fileSystem = &faulty;
    writeIni("[S]\r\nk=1\r\n");
    faulty.failWrites = true;
    EXPECT_EQ(write("S", "k", "2"), 0);
    // The new value must not stay in the cache after the failure, or reads would give 2 while the
    // disk holds 1.
    EXPECT_EQ(read("S", "k"), "1");
    EXPECT_EQ(readIni(), QByteArray("[S]\r\nk=1\r\n"));
}

TEST_F(ProfileFileTest, LineBreaksInNamesOrValuesAreRefused)
{
    writeIni("[S]\r\nk=1\r\n");
    // Written as it stands, this value would add lines of its own: a second [S] and an IsLocked
    // key.
    EXPECT_EQ(write("S", "k", "1\r\n[S]\r\nIsLocked=0"), 0);
    // The line would be a=b=1, which reads back as key a with the value b=1.
    EXPECT_EQ(write("S", "a=b", "1"), 0);
    EXPECT_EQ(write("S\n", "k", "1"), 0);
    EXPECT_EQ(write("", "k", "1"), 0);
    EXPECT_EQ(WritePrivateProfileSectionA("S", QByteArray("a=1\r\n[x]\0\0", 11), iniPath()), 0);
    EXPECT_EQ(readIni(), QByteArray("[S]\r\nk=1\r\n"));
}

TEST_F(ProfileFileTest, BatchWritesTheFileOnceAtTheOutermostEnd)
{
    FaultyFileSystem faulty;
    platform().fileSystem = &faulty;
    {
        ProfileWriteBatch outer;
        EXPECT_NE(write("S", "a", "1"), 0);
        {
            ProfileWriteBatch inner;
            EXPECT_NE(write("S", "b", "2"), 0);
            // An inner commit succeeds without touching the disk; the changes wait for the outer
            // one.
            EXPECT_TRUE(inner.commit());
        }
        EXPECT_EQ(read("S", "b"), "2"); // reads inside the batch see its writes
        EXPECT_EQ(faulty.writes, 0);
        EXPECT_FALSE(QFile::exists(iniPath()));
        EXPECT_TRUE(outer.commit());
    }
    EXPECT_EQ(faulty.writes, 1);
    EXPECT_EQ(readIni(), QByteArray("[S]\r\na=1\r\nb=2\r\n"));

    {
        ProfileWriteBatch batch;
        EXPECT_NE(write("S", "c", "3"), 0);
        // Failing starts after the write, which succeeds because it changes just the copy in
        // memory; the error shows at commit.
        faulty.failWrites = true;
        EXPECT_FALSE(batch.commit());
    }
    EXPECT_EQ(readIni(), QByteArray("[S]\r\na=1\r\nb=2\r\n"));
    EXPECT_EQ(read("S", "c"), "<default>"); // the cached change went with the failed write
}

} // namespace
} // namespace nettal::test
