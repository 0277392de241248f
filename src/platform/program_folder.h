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

// The executable's folder when the user may write there (portable use, the build tree),
// else $XDG_CONFIG_HOME/nettal (default ~/.config/nettal), created on demand.
class SystemProgramFolder final : public ProgramFolder {
public:
    QString path() const override;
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
