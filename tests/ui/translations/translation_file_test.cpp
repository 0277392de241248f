// The German translation is complete: every text of the sources has its entry, none is left
// unfinished or stale, and each keeps its source's placeholders and access key.

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>

#include <gtest/gtest.h>

#include <map>
#include <set>

namespace nettal::test {
namespace {

const char UpdateHint[] =
    "\nTo bring the translation up to date: `cmake --build build --target translations` (runs lupdate over "
    "src/ into translations/nettal_de.ts), then give every entry marked type=\"unfinished\" its German text "
    "(in Qt Linguist or an editor) and drop the mark.";

struct Entry {
    QString translation;
    bool unfinished = false;
};
using Key = std::pair<QString, QString>; // context, source

// Walks the file as a stream of tokens. A .ts file gives a context's name before its messages and
// a message's source before its translation, so the last name and source read form the key of the
// translation at hand. Two messages with the same context and source share one entry, and the
// later one wins.
std::map<Key, Entry> ReadTs(const QString& path)
{
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << path.toStdString();
    std::map<Key, Entry> entries;
    QXmlStreamReader xml(&file);
    QString context, source;
    while (!xml.atEnd()) {
        if (xml.readNext() != QXmlStreamReader::StartElement)
            continue;
        if (xml.name() == QLatin1String("name"))
            context = xml.readElementText();
        else if (xml.name() == QLatin1String("source"))
            source = xml.readElementText();
        else if (xml.name() == QLatin1String("translation")) {
            Entry e;
            // Taken before the text is read: readElementText moves the reader on to the end tag,
            // where the attributes are gone.
            e.unfinished = xml.attributes().value(QLatin1String("type")) == QLatin1String("unfinished");
            // The text must be plain. A child element inside the translation makes readElementText
            // raise an error, which ends the loop and fails the hasError check below.
            e.translation = xml.readElementText();
            entries[{context, source}] = e;
        }
    }
    EXPECT_FALSE(xml.hasError()) << xml.errorString().toStdString();
    return entries;
}

// The texts the sources hold now, as lupdate finds them.
std::map<Key, Entry> TextsInSources(const QString& folder)
{
    const QString ts = folder + QStringLiteral("/sources.ts");
    QProcess lupdate;
    lupdate.start(QStringLiteral(NETTAL_LUPDATE),
                  {QStringLiteral("-silent"), QStringLiteral("-locations"), QStringLiteral("none"),
                   QStringLiteral("-I"), QStringLiteral(NETTAL_SOURCE_DIR "/src"),
                   QStringLiteral(NETTAL_SOURCE_DIR "/src"), QStringLiteral("-ts"), ts});
    EXPECT_TRUE(lupdate.waitForFinished(60000));
    EXPECT_EQ(lupdate.exitCode(), 0) << lupdate.readAllStandardError().toStdString();
    return ReadTs(ts);
}

// A multiset ignores order but keeps repeats: "%1 of %2" matches "%2 von %1", while "%1 %1" does
// not match "%1".
std::multiset<QString> Placeholders(const QString& text)
{
    static const QRegularExpression marker(QStringLiteral("%\\d+"));
    std::multiset<QString> found;
    for (auto it = marker.globalMatch(text); it.hasNext();)
        found.insert(it.next().captured());
    return found;
}

// Literal ampersands are removed first, so that only marks count: "Save && &Quit" gives 1. The
// text is taken by value because remove changes it in place.
int AccessMarks(QString text)
{
    text.remove(QStringLiteral("&&"));
    return static_cast<int>(text.count(QLatin1Char('&')));
}

QString Describe(const Key& key) { return key.first + QStringLiteral(" \"") + key.second + QLatin1Char('"'); }

TEST(GermanTranslation, HasEveryTextOfTheSourcesTranslated)
{
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const auto sources = TextsInSources(dir.path());
    const auto german = ReadTs(QStringLiteral(NETTAL_SOURCE_DIR "/translations/nettal_de.ts"));
    // Stops when lupdate found too little, for instance after a failed run. Otherwise the
    // comparison below would list the German entries as stale and hide the real cause.
    ASSERT_GT(sources.size(), 300U);

    // A source text lands in at most one of missing, unfinished and damaged. The empty translation
    // is caught before the placeholder check, so it isn't reported as damaged too.
    QStringList missing, unfinished, stale, damaged;
    for (const auto& [key, entry] : sources) {
        const auto it = german.find(key);
        if (it == german.end())
            missing << Describe(key);
        else if (it->second.unfinished || it->second.translation.isEmpty())
            unfinished << Describe(key);
        else if (Placeholders(key.second) != Placeholders(it->second.translation)
                 || AccessMarks(key.second) != AccessMarks(it->second.translation))
            damaged << Describe(key) + QStringLiteral(" -> \"") + it->second.translation + QLatin1Char('"');
    }
    // The loop above looks up source texts in the German file; only this opposite lookup finds
    // entries whose source text is gone.
    for (const auto& [key, entry] : german)
        if (!sources.count(key))
            stale << Describe(key);
    // An empty list gives an empty string, so a failure prints headings only for the kinds of
    // trouble it found.
    const auto list = [](const char* what, const QStringList& keys) {
        return keys.isEmpty() ? std::string()
                              : std::string(what) + keys.join(QStringLiteral("\n  ")).toStdString() + "\n";
    };
    EXPECT_TRUE(missing.isEmpty() && unfinished.isEmpty() && stale.isEmpty())
        << list("Texts without a German entry:\n  ", missing) << list("Entries left unfinished:\n  ", unfinished)
        << list("Entries for texts the sources no longer hold:\n  ", stale) << UpdateHint;
    EXPECT_TRUE(damaged.isEmpty()) << list("Translations that lost a placeholder (%1) or access key (&):\n  ", damaged);
}

} // namespace
} // namespace nettal::test
