// The profile functions, which keep a digest of the file, against the file parsed whole: random
// files (records and not, names twice in another letter case, DateStamp keys with leading
// zeros, gaps, empty values, sections around the settings, two settings sections, every kind
// of line end) and random reads, writes and write batches. NETTAL_DIGEST_SEED and
// NETTAL_DIGEST_ROUNDS run other and more cases.

#include "store/ini_document.h"
#include "store/profile_cache.h"
#include "store/profile_file.h"
#include "store/profile_value.h"
#include "store/record_reader.h"
#include "store/record_scan.h"
#include "store/transfer_records.h"
#include "support/store/store_fixture.h"

#include <cstdlib>
#include <cstring>
#include <random>

namespace nettal::test {
namespace {

// An unset or empty variable gives the fallback. strtoul reads leading decimal digits, so "12x"
// counts as 12.
std::uint32_t EnvNumber(const char* name, std::uint32_t fallback)
{
    const char* text = std::getenv(name);
    return text && *text ? static_cast<std::uint32_t>(std::strtoul(text, nullptr, 10)) : fallback;
}

// One engine feeds the whole run, and a draw moves it on, so adding, removing or reordering a draw
// changes what a seed produces from there on. The distribution's algorithm is left to the standard
// library, so another library may make other cases from the same seed.
class Random {
public:
    explicit Random(std::uint32_t seed) : engine_(seed) {}
    // Gives 0 to n - 1; n must be at least 1, or the distribution's range would be empty.
    int below(int n) { return std::uniform_int_distribution<int>(0, n - 1)(engine_); }
    bool percent(int p) { return below(100) < p; }
    // The reference points into items, which must not be empty. Callers here pass temporary
    // vectors, which last to the end of the full expression, so the result has to be copied within
    // it.
    template <class T>
    const T& of(const std::vector<T>& items)
    {
        return items[static_cast<std::size_t>(below(static_cast<int>(items.size())))];
    }

private:
    std::mt19937 engine_;
};

// Flips the case of about three in ten ASCII letters by the distance of 32 between the two
// alphabets ('a' 97, 'A' 65); digits and signs stay as they are.
QByteArray MixCase(Random& r, QByteArray text)
{
    for (char& c : text)
        if (r.percent(30))
            c = static_cast<char>(c >= 'a' && c <= 'z' ? c - 32 : (c >= 'A' && c <= 'Z' ? c + 32 : c));
    return text;
}

// The case is drawn afresh per call: record 7 may stand as "R7|ab" in its DateStamp value and as
// "r7|aB" in its header, and the two must still match.
QByteArray RecordName(Random& r, int n) { return MixCase(r, "r" + QByteArray::number(n) + "|ab"); }

// One key in ten gets a leading zero (5 gives DateStamp05) and one in ten a mixed case; the rest
// are spelled as usual.
QByteArray StampKey(Random& r, int k)
{
    switch (r.below(10)) {
    case 0: return "DateStamp0" + QByteArray::number(k);
    case 1: return MixCase(r, "datestamp" + QByteArray::number(k));
    default: return "DateStamp" + QByteArray::number(k);
    }
}

// Four of nine values are plain numbers; the others try empty, padded, quoted and non-numeric text
// and a record's name. That name's number runs from 0 to records + 1, so it can be one the file
// has no record for.
QByteArray Value(Random& r, int records)
{
    switch (r.below(9)) {
    case 0: return {};
    case 1: return " " + QByteArray::number(r.below(100000)) + " ";
    case 2: return "\"" + QByteArray::number(r.below(1000)) + ",5\"";
    case 3: return "abc";
    case 4: return RecordName(r, r.below(records + 2));
    default: return QByteArray::number(r.below(1000000));
    }
}

// A file as Nettal writes one (the first record before the settings), with damage of every kind.
QByteArray RandomFile(Random& r)
{
    // About one file in seven is large, with 2500 to 4999 records; the others have 0 to 11, where
    // the odd cases meet more often.
    const int records = r.percent(15) ? 2500 + r.below(2500) : r.below(12);
    std::vector<QByteArray> lines;
    const auto record = [&](int n) {
        lines.push_back("[" + RecordName(r, n) + "]");
        for (const char* key : {"Sent", "Rcvd", "Duration", "IPAddress"})
            if (!r.percent(5))
                lines.push_back(MixCase(r, key) + (r.percent(20) ? " = " : "=") + Value(r, records));
        // A second Sent in the same section: both sides must settle on the same one of the two.
        if (r.percent(5))
            lines.push_back("Sent=" + Value(r, records));
    };
    if (r.percent(30))
        lines.push_back(r.percent(50) ? "; comment" : "Loose=1");
    // The loop further down starts at record 2, so when this draw fails, record 1 usually has a
    // DateStamp key but no section.
    if (records > 0 && r.percent(70))
        record(1);
    const auto settings = [&](bool second) {
        lines.push_back(second ? MixCase(r, "[settings]") : (r.percent(80) ? "[Settings]" : " [SETTINGS] "));
        lines.push_back("RefreshInterval=2000");
        // Starting at 0 now and then adds a DateStamp0 key, below the range that records are
        // numbered in.
        for (int k = r.percent(10) ? 0 : 1; k <= records; ++k) {
            if (r.percent(3))
                continue; // a gap
            // A key drawn at random instead of k gives duplicates, keys out of order and keys up
            // to records + 2; a random value in place of the name leads to a section that may not
            // exist.
            lines.push_back(StampKey(r, r.percent(3) ? r.below(records + 3) : k) + "="
                            + (r.percent(4) ? Value(r, records) : RecordName(r, k)));
        }
        // LastDateStamp may be right, wrong or absent, so a reader that trusted it for the highest
        // record would differ from one that looks at the keys.
        if (!r.percent(10))
            lines.push_back("LastDateStamp=" + (r.percent(80) ? QByteArray::number(records) : Value(r, records)));
        lines.push_back("LastState=" + RecordName(r, records));
        if (r.percent(20))
            lines.push_back("[broken line");
        if (r.percent(20))
            lines.push_back("");
    };
    if (!r.percent(5))
        settings(false);
    for (int n = 2; n <= records; ++n) {
        if (r.percent(2))
            continue;
        // A number drawn again gives two sections of one name and leaves k without its own. At
        // 2500 records the 1 percent still makes about 25 such cases; small files need the 15
        // percent to have some.
        record(r.percent(records > 100 ? 1 : 15) ? r.below(records + 2) : n);
    }
    if (r.percent(15))
        settings(true);
    if (r.percent(20))
        lines.push_back("[RemoteAccess]\r\nBackend=simulated");
    QByteArray file = r.percent(5) ? QByteArray("\xEF\xBB\xBF") : QByteArray();
    for (std::size_t i = 0; i < lines.size(); ++i) {
        file += lines[i];
        // The last line goes without a line end in three of ten files, so a later write has to add
        // one before it appends.
        if (i + 1 < lines.size() || !r.percent(30)) {
            const int end = r.below(10);
            file += end < 6 ? "\r\n" : (end < 9 ? "\n" : "\r");
        }
    }
    return file;
}

// The readers on the file parsed whole, as they read it before they kept a digest.
class Model {
public:
    // Holds what the file should hold. Whoever writes the file must make the same change here, or
    // the next comparison fails.
    IniDocument doc;

    QByteArray string(const QByteArray& section, const QByteArray& key, const QByteArray& def, DWORD size) const
    {
        QByteArray fallback = def;
        // A default loses its trailing blanks, so " def " is expected back as " def".
        while (fallback.endsWith(' '))
            fallback.chop(1);
        const std::optional<QByteArrayView> found = doc.value(TrimmedProfileName(section), TrimmedProfileName(key));
        // The value may be a view of the local fallback, so it is copied before the function
        // returns.
        return ProfileValueAsBufferHolds(found.value_or(QByteArrayView(fallback)), size).toByteArray();
    }

    // Follows the record as a reader does: DateStampKey(k) in [Settings] gives a name, and the
    // section of that name gives the four values. Without a name the record is empty and
    // sectionFound stays false.
    RecordValues record(std::int32_t k, bool* sectionFound) const
    {
        const QByteArray name = string("Settings", DateStampKey(k), {}, ProfileValueBufferSize);
        *sectionFound = false;
        if (name.isEmpty())
            return {};
        QByteArrayView raw[4];
        std::vector<QByteArray> kept;
        // raw points at bytes that kept owns. A QByteArray keeps its bytes on the heap, so the
        // earlier views stay good when the vector grows and moves its elements.
        for (int i = 0; i < 4; ++i) {
            kept.push_back(string(name, RecordKeys[i].toByteArray(), {}, ProfileValueBufferSize));
            raw[i] = kept.back();
        }
        *sectionFound = doc.hasSection(TrimmedProfileName(name));
        return RecordFromValues(name, raw);
    }

    std::int32_t highest() const
    {
        const IniSection* settings = doc.section("Settings");
        return settings ? HighestRecordKeyOf(*settings) : 0;
    }
};

// Uses EXPECT throughout, so one failure shows all the fields that differ. notANumber may be null:
// first both sides must agree on that, and the texts are compared when both are set.
void ExpectSameRecord(const RecordValues& got, const RecordValues& want, const std::string& where)
{
    EXPECT_EQ(got.name, want.name) << where;
    EXPECT_EQ(got.section, want.section) << where;
    EXPECT_EQ(got.sent, want.sent) << where;
    EXPECT_EQ(got.rcvd, want.rcvd) << where;
    EXPECT_EQ(got.duration, want.duration) << where;
    EXPECT_EQ(got.ipAddress, want.ipAddress) << where;
    EXPECT_EQ(got.notANumber == nullptr, want.notANumber == nullptr) << where;
    if (got.notANumber && want.notANumber) {
        EXPECT_STREQ(got.notANumber, want.notANumber) << where;
    }
}

class ProfileDigestTest : public StoreFixture {
protected:
    void SetUp() override
    {
        StoreFixture::SetUp();
        seed = EnvNumber("NETTAL_DIGEST_SEED", 33);
        rounds = EnvNumber("NETTAL_DIGEST_ROUNDS", 60);
    }

    // Several spellings of the same section, a record that may lie past the last one, and names
    // that RandomFile doesn't write. write() draws from this list too, so those names can come to
    // exist during a round. A braced list is evaluated left to right, which keeps the draws in a
    // fixed order.
    std::vector<QByteArray> sectionNames(Random& r, int records)
    {
        return {"Settings",       MixCase(r, "settings"), " SETTINGS ", RecordName(r, r.below(records + 2)),
                RecordName(r, 1), "RemoteAccess",         "Missing|x",  "Nope"};
    }

    // Four in six are DateStamp keys, up to records + 2, since these decide which records exist; a
    // quarter of those carry blanks around the name, which a read must ignore.
    QByteArray keyName(Random& r, int records)
    {
        switch (r.below(6)) {
        case 0: return MixCase(r, "LastDateStamp");
        case 1: return r.of(std::vector<QByteArray>{"Sent", "rcvd", "Duration", "IPAddress", "LastState", "Other"});
        case 2: return " " + StampKey(r, r.below(records + 3)) + " ";
        default: return StampKey(r, r.below(records + 3));
        }
    }

    // A failed ASSERT leaves this function but not the test, so the callers' loops look at
    // HasFailure themselves.
    void checkReads(Random& r, const Model& model, int records, const std::string& where)
    {
        const QString file = iniPath();
        for (int i = 0; i < 20; ++i) {
            const QByteArray section = r.of(sectionNames(r, records));
            const QByteArray key = keyName(r, records);
            // A size of 3 leaves room for two characters and the NUL, so "2000" must come back as
            // "20".
            const DWORD size = r.percent(10) ? 3 : 128;
            char buffer[128];
            GetPrivateProfileStringA(section, key, " def ", buffer, size, file);
            ASSERT_EQ(QByteArray(buffer), model.string(section, key, " def ", size))
                << where << " [" << section.toStdString() << "] " << key.toStdString();
            ASSERT_EQ(ProfileSectionExists(section, file), model.doc.hasSection(TrimmedProfileName(section)))
                << where << " [" << section.toStdString() << "]";
        }
        ASSERT_EQ(HighestRecordKey(file), model.highest()) << where;
        for (int i = 0; i < 6; ++i) {
            // Half of the reads go to the last three records; the other half spread from 0 to
            // records + 2, past both ends. The caller passes at least 2 records, so k doesn't fall
            // below 0.
            const std::int32_t k = r.percent(50) ? records - r.below(3) : r.below(records + 3);
            bool found = false;
            ExpectSameRecord(ReadRecord(file, k), model.record(k, &found), where + " record " + std::to_string(k));
        }
    }

    void checkScan(const Model& model, const std::string& where)
    {
        // Going two past the highest key checks that records without a key are handed over as
        // well, in order: with a highest of 5 the scan must give 1 to 7 and leave next at 8.
        const std::int32_t last = model.highest() + 2;
        std::int32_t next = 1;
        ScanRecords(iniPath(), last, [&](const ScannedRecord& got) {
            EXPECT_EQ(got.k, next) << where;
            bool found = false;
            const RecordValues want = model.record(got.k, &found);
            ExpectSameRecord(got.values, want, where + " scanned " + std::to_string(got.k));
            // The section counts as found when the record also has a section name; the model's
            // flag alone is not enough.
            EXPECT_EQ(got.sectionFound, !want.section.isEmpty() && found) << where << " scanned " << got.k;
            ++next;
            // Returning false stops the scan at the first failure; the count below is then
            // skipped, as it would be short for that reason alone.
            return !::testing::Test::HasFailure();
        });
        if (!::testing::Test::HasFailure()) {
            EXPECT_EQ(next, last + 1) << where;
        }
    }

    void write(Random& r, Model& model, int records)
    {
        // Names are trimmed first so that the file and the model get the same bytes. The copy is
        // made within this statement, while the temporary list still lives.
        const QByteArray section = TrimmedProfileName(r.of(sectionNames(r, records))).toByteArray();
        if (r.percent(25)) {
            std::vector<QByteArray> entries;
            QByteArray data;
            // Zero to four entries, each ended by a NUL, with one more NUL to close the list: a=1
            // and b=2 become "a=1\0b=2\0\0". With no entries the section is replaced by an empty
            // one.
            for (int i = r.below(5); i > 0; --i) {
                entries.push_back(TrimmedProfileName(keyName(r, records)).toByteArray() + "=" + Value(r, records));
                data += entries.back() + '\0';
            }
            data += '\0';
            ASSERT_EQ(WritePrivateProfileSectionA(section, data, iniPath()), 1);
            // The views point into entries, which must stay unchanged until the model has taken
            // them.
            std::vector<QByteArrayView> views(entries.begin(), entries.end());
            model.doc.replaceSection(section, views);
        } else {
            const QByteArray key = TrimmedProfileName(keyName(r, records)).toByteArray();
            const QByteArray value = Value(r, records);
            ASSERT_EQ(WritePrivateProfileStringA(section, key, value, iniPath()), 1);
            model.doc.setValue(section, key, value);
        }
    }

    std::uint32_t seed = 0;
    std::uint32_t rounds = 0;
};

TEST_F(ProfileDigestTest, ReadsWritesAndBatchesGiveWhatTheWholeFileGives)
{
    // The generator runs on through the rounds, so repeating round 40 takes the same seed and all
    // the rounds before it.
    Random r(seed);
    for (std::uint32_t round = 0; round < rounds && !HasFailure(); ++round) {
        const std::string where = "seed " + std::to_string(seed) + " round " + std::to_string(round);
        // The cache outlives a round; without this, a round could start from what was kept of the
        // previous file.
        ClearProfileCache();
        Model model;
        if (r.percent(90)) {
            const QByteArray file = RandomFile(r);
            writeIni(file);
            model.doc = IniDocument::parse(file);
        } else {
            // One round in ten starts without a file, against an empty model; the first write then
            // has to create it.
            QFile::remove(iniPath());
        }
        // At least 2, so that records - 2 is not negative where checkReads picks from the end.
        const int records = std::max(2, model.highest());
        for (int step = 0; step < 12 && !HasFailure(); ++step) {
            // Of ten draws, four read, three write, two run a batch and one scans.
            const int action = r.below(10);
            if (action < 4) {
                checkReads(r, model, records, where + " step " + std::to_string(step));
            } else if (action < 7) {
                write(r, model, records);
                // Compared byte for byte, so lines the write should have left alone are checked
                // too.
                ASSERT_EQ(readIni(), model.doc.serialize()) << where << " step " << step;
                model.doc = IniDocument::parse(readIni());
            } else if (action < 9) {
                {
                    ProfileWriteBatch batch;
                    // One to four writes, with reads after each that must already see them though
                    // the batch is still open. The model carries on from its changed document and
                    // is parsed again only after the commit.
                    for (int i = r.below(4); i >= 0 && !HasFailure(); --i) {
                        write(r, model, records);
                        checkReads(r, model, records, where + " batch " + std::to_string(step));
                    }
                    ASSERT_TRUE(batch.commit());
                }
                ASSERT_EQ(readIni(), model.doc.serialize()) << where << " step " << step;
                // The next write reads the file afresh, as it is on disk. A write can leave a
                // line ended by a bare CR before an empty one ended by LF (a replaced section
                // under such a header, keeping its blank line), which read back are one CR LF.
                model.doc = IniDocument::parse(readIni());
            } else {
                checkScan(model, where + " step " + std::to_string(step));
            }
        }
        checkScan(model, where);
    }
}

// A file of more records than the scan reads names for at a time, with the settings after the
// records (as a file grows), a record whose section is missing and one that names an older
// record's section; then the same with a later copy of that section, which the scan must not
// take.
TEST_F(ProfileDigestTest, ScanOfManyRecordsReadsTheNamesInWindows)
{
    constexpr int Records = 280000;
    QByteArray sections;
    QByteArray settings = "[Settings]\r\n";
    for (int k = 1; k <= Records; ++k) {
        const QByteArray name = "r" + QByteArray::number(k) + "|x";
        // Record 279900 names the section of record 7, so two records share it and the scan must
        // go back for one it has long passed.
        settings += "DateStamp" + QByteArray::number(k) + "=" + (k == Records - 100 ? "r7|x" : name) + "\r\n";
        // Record 279950 keeps its DateStamp key but gets no section.
        if (k != Records - 50)
            sections += "[" + name + "]\r\nSent=" + QByteArray::number(k) + "\r\nRcvd=2\r\n";
    }
    settings += "LastDateStamp=" + QByteArray::number(Records) + "\r\n";
    // In the second file [r7|X] matches r7|x when case is ignored, but it comes later: records 7
    // and 279900 must both still give Sent=7.
    for (const QByteArray& file :
         {QByteArray(sections + settings), QByteArray(sections + "[r7|X]\r\nSent=later copy\r\n" + settings)}) {
        ClearProfileCache();
        writeIni(file);
        Model model;
        model.doc = IniDocument::parse(file);
        checkScan(model, "many records");
    }
}

} // namespace
} // namespace nettal::test
