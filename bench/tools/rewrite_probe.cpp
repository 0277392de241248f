// Not a benchmark: the rewrite of a settings file of many records as a write batch makes it
// when a record is saved (its section, its stamp in the settings, the last state), streamed
// and, for comparison, through the parsed file. Prints "<way> <ms> <peak resident kB> <resident
// kB before>". One way per process, so that each peak is its own.
//   rewrite_probe write N FILE     writes N records to FILE
//   rewrite_probe stream FILE      RewriteProfile
//   rewrite_probe parsed FILE      the file read, parsed, edited and written whole

#include "platform/file_system.h"
#include "platform/platform.h"
#include "store/ini_document.h"
#include "store/profile_edit.h"
#include "store/profile_text.h"
#include "support/bench_support.h"
#include "support/resident_memory.h"
#include "support/settings_files.h"

#include <QElapsedTimer>
#include <QFile>

#include <cstdio>

namespace {

using namespace nettal;

// What saving record N+1 asks of the file.
std::vector<ProfileEdit> SaveOfANewRecord(const QByteArray& fileEnd)
{
    const qsizetype at = fileEnd.lastIndexOf("LastDateStamp=");
    const int count = at < 0 ? 0 : fileEnd.mid(at + 14).split('\r').first().toInt();
    const QByteArray next = QByteArray::number(count + 1);
    const QByteArray name = "01.01.2040|00:00:" + next.right(2);
    return {
        {ProfileEdit::Kind::ReplaceSection,
         name,
         {},
         {},
         {"Sent=1000", "Rcvd=9000", "Duration=60000", "IPAddress=10.0.0.1"}},
        {ProfileEdit::Kind::SetValue, "Settings", "DateStamp" + next, name, {}},
        {ProfileEdit::Kind::SetValue, "Settings", "LastState", name, {}},
        {ProfileEdit::Kind::SetValue, "Settings", "LastDateStamp", next, {}},
    };
}

} // namespace

int main(int argc, char** argv)
{
    benchkit::CoreProgram program(argc, argv);
    PosixFileSystem fileSystem;
    platform().fileSystem = &fileSystem;
    platform().locale = QLocale::c();
    const QStringList args = program.app.arguments();
    if (args.size() == 4 && args.at(1) == QLatin1String("write")) {
        QFile file(args.at(3));
        return file.open(QIODevice::WriteOnly) && file.write(benchkit::RecordsFile(args.at(2).toInt(), 300)) > 0 ? 0
                                                                                                                 : 1;
    }
    if (args.size() != 3 || (args.at(1) != QLatin1String("stream") && args.at(1) != QLatin1String("parsed"))) {
        std::fprintf(stderr, "usage: rewrite_probe write N FILE | stream FILE | parsed FILE\n");
        return 2;
    }
    const QString path = args.at(2);
    // The count of records, from the file's end, as the store knows it.
    QFile tailFile(path);
    if (!tailFile.open(QIODevice::ReadOnly))
        return 1;
    tailFile.seek(std::max<qint64>(0, tailFile.size() - 4096));
    const std::vector<ProfileEdit> edits = SaveOfANewRecord(tailFile.readAll());
    tailFile.close();
    const long before = ResidentKb();
    QElapsedTimer timer;
    timer.start();
    QString error;
    bool ok = false;
    if (args.at(1) == QLatin1String("stream")) {
        ok = RewriteProfile(path, edits, &error);
    } else {
        const std::optional<QByteArray> data = fileSystem.readAll(path, &error);
        if (data && ProfileTextProblem(*data).isEmpty()) {
            IniDocument doc = IniDocument::parse(*data);
            for (const ProfileEdit& edit : edits)
                ApplyProfileEdit(doc, edit);
            ok = fileSystem.writeAtomicThroughLink(path, doc.serialize(), &error);
        }
    }
    const qint64 ms = timer.elapsed();
    if (!ok) {
        std::fprintf(stderr, "rewrite failed: %s\n", qPrintable(error));
        return 1;
    }
    std::printf("%s %lld %ld %ld\n", qPrintable(args.at(1)), static_cast<long long>(ms), PeakResidentKb(), before);
    return 0;
}
