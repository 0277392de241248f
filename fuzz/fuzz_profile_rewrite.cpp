// The streamed rewrite of a profile file on any bytes and any edits: its output is what the
// parsed file gives for the same edits, in whatever pieces the file comes; a file that is no
// text is refused, as the parsed file's check refuses it.

#include "fuzz_require.h"
#include "platform/platform.h"
#include "store/ini_document.h"
#include "store/profile_edit.h"
#include "store/profile_stream_edit.h"
#include "store/profile_text.h"

#include <QByteArray>
#include <QList>

#include <cstddef>
#include <cstdint>

namespace {

using nettal::ProfileEdit;

// The input's last bytes choose; the rest is the file.
class Choices {
public:
    Choices(const std::uint8_t* data, std::size_t size, std::size_t count) : data_(data), left_(std::min(size, count))
    {
    }
    int pick(int n)
    {
        if (left_ == 0)
            return 0;
        return data_[--left_] % n;
    }

private:
    const std::uint8_t* data_;
    std::size_t left_;
};

} // namespace

using nettal::fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static nettal::PlatformState platformState;
    constexpr std::size_t ChoiceBytes = 40;
    const std::size_t fileSize = size > ChoiceBytes ? size - ChoiceBytes : 0;
    Choices choose(data + fileSize, size - fileSize, size - fileSize);
    QByteArray file(reinterpret_cast<const char*>(data), static_cast<qsizetype>(fileSize));
    // Past the start the text check reads, so that lines cross the pieces.
    if (!file.isEmpty() && choose.pick(2) == 0)
        file = file.repeated(static_cast<qsizetype>(4200 / file.size() + 1));

    // Names the file holds, in other case too, and some it lacks.
    QList<QByteArray> sections = {"Settings", "settings", "A", "New"};
    QList<QByteArray> keys = {"Sent", "sent", "k", "DateStamp1"};
    for (qsizetype at = 0; at < file.size() && sections.size() < 10;) {
        const qsizetype open = file.indexOf('[', at);
        const qsizetype close = open < 0 ? -1 : file.indexOf(']', open);
        if (close < 0)
            break;
        sections << file.sliced(open + 1, close - open - 1).trimmed();
        at = close + 1;
    }
    for (qsizetype at = 0; at < file.size() && keys.size() < 10;) {
        const qsizetype equals = file.indexOf('=', at);
        if (equals < 0)
            break;
        const qsizetype start = std::max(file.lastIndexOf('\n', equals), file.lastIndexOf('\r', equals)) + 1;
        keys << file.sliced(start, equals - start).trimmed();
        at = equals + 1;
    }
    const QList<QByteArray> values = {"", "1", " two ", "\"q\"", "[x]", "a=b"};
    const QList<QByteArray> entries = {"k=1", "", "  ", "; c", "[S]", "Sent=2"};
    std::vector<ProfileEdit> edits;
    for (int n = 1 + choose.pick(6); n > 0; --n) {
        ProfileEdit edit;
        edit.kind = static_cast<ProfileEdit::Kind>(choose.pick(3));
        edit.section = sections[choose.pick(static_cast<int>(sections.size()))];
        edit.key = keys[choose.pick(static_cast<int>(keys.size()))];
        edit.value = values[choose.pick(static_cast<int>(values.size()))];
        if (edit.kind == ProfileEdit::Kind::ReplaceSection)
            for (int e = choose.pick(3); e > 0; --e)
                edit.entries.push_back(entries[choose.pick(static_cast<int>(entries.size()))]);
        edits.push_back(std::move(edit));
    }
    if (!nettal::ProfileStreamEdit::CanStream(edits))
        return 0;

    QByteArray out;
    nettal::ProfileStreamEdit stream(edits, [&out](QByteArrayView bytes) {
        out.append(bytes);
        return true;
    });
    const qsizetype piece = 1 + choose.pick(97);
    bool going = true;
    for (qsizetype at = 0; going && at < file.size(); at += piece)
        going = stream.feed(QByteArrayView(file).sliced(at, std::min(piece, file.size() - at)));
    going = going && stream.finish();
    const bool utf16 = file.startsWith("\xFF\xFE") || file.startsWith("\xFE\xFF");
    if (utf16) {
        Require(!going && stream.outcome() == nettal::ProfileStreamEdit::Outcome::WholeFile);
        return 0;
    }
    const QString problem = nettal::ProfileTextProblem(file);
    Require(going == problem.isEmpty());
    if (!going) {
        Require(stream.outcome() == nettal::ProfileStreamEdit::Outcome::NotText && stream.problem() == problem);
        return 0;
    }
    nettal::IniDocument model = nettal::IniDocument::parse(file);
    for (const ProfileEdit& edit : edits)
        nettal::ApplyProfileEdit(model, edit);
    Require(out == model.serialize());
    return 0;
}
