#pragma once

#include <QString>

#include <utility>

namespace nettal {

// The folder that holds the settings file and its backups.
class ProgramFolder {
public:
    virtual ~ProgramFolder() = default;
    virtual QString path() const = 0;
};

// A copy of the program that keeps its files beside the executable: a build tree (its
// CMakeCache.txt), a folder where Nettal.ini already stands (users of older versions keep
// their file where it is), or one holding the marker file "nettal.portable".
bool IsPortableFolder(const QString& executableFolder);

// The folder an installed program keeps its files in: $XDG_CONFIG_HOME/nettal, where an unset
// or relative XDG_CONFIG_HOME means ~/.config.
QString ConfigProgramFolder(const QString& xdgConfigHome, const QString& home);

// The executable's folder for a portable copy, otherwise the configuration folder. Whether
// the executable's folder is writable does not count: ~/.local/bin is, and is no place for
// settings.
QString ChooseProgramFolder(const QString& executableFolder, const QString& xdgConfigHome, const QString& home);

// ChooseProgramFolder for this process, chosen once: the status and the journal ask for the
// path at every poll, and the choice does not change while the program runs. The
// configuration folder is created on the first call.
class SystemProgramFolder final : public ProgramFolder {
public:
    QString path() const override;

private:
    mutable QString chosen_;
};

// A fixed folder (tests, and the --folder style overrides of tools).
class FixedProgramFolder final : public ProgramFolder {
public:
    explicit FixedProgramFolder(QString folder) : folder_(std::move(folder)) {}
    QString path() const override { return folder_; }

private:
    QString folder_;
};

} // namespace nettal
