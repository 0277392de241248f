#pragma once

// The edits of a write batch applied to a profile file on its way through, line by line:
// lines no edit concerns are copied byte for byte, and only what an edit must wait on is held
// (the lines after a section's last key, which a new key goes before), so that the settings
// section's record stamps and the records' own sections are never held whole. The result is
// the one IniDocument gives for the same edits.

#include "store/profile_edit.h"

#include <QByteArrayView>
#include <QString>

#include <functional>
#include <memory>
#include <vector>

namespace nettal {

class ProfileStreamEdit {
public:
    using Sink = std::function<bool(QByteArrayView)>;
    enum class Outcome : unsigned char {
        Going, // no fault so far
        NotText, // the file is no text the profile functions read (see problem())
        WholeFile, // UTF-16: the file must be decoded whole
        SinkFailed, // the sink refused bytes
    };

    // Whether these edits can go through a stream at all: not when one replaces the file or
    // names a section or key that would not read back as itself (a line break or blanks at its
    // ends, a key starting a comment): those are left to the parsed file.
    static bool CanStream(const std::vector<ProfileEdit>& edits);

    // The edits must outlive the stream and pass CanStream.
    ProfileStreamEdit(const std::vector<ProfileEdit>& edits, Sink sink);
    ~ProfileStreamEdit();
    ProfileStreamEdit(const ProfileStreamEdit&) = delete;
    ProfileStreamEdit& operator=(const ProfileStreamEdit&) = delete;

    // The file's next bytes; false once the edit cannot go on (outcome() says why).
    bool feed(QByteArrayView piece);
    // The end of the file (an empty file: no feed at all); writes what was held and the
    // sections the file lacked.
    bool finish();

    Outcome outcome() const;
    QString problem() const;

private:
    struct State;
    std::unique_ptr<State> state_;
};

} // namespace nettal
