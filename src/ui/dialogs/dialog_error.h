#pragma once

#include <QString>

#include <cstdint>

namespace nettal {

// The outcome of a file dialog's last show: number 0 when a file was chosen.
class clsDialogError {
public:
    std::int32_t Number = 0;
    QString Description;
    QString Source;
    std::int32_t LastDllError = 0;
    QString HelpFile;
    std::int32_t HelpContext = 0;

    void Clear();
};

} // namespace nettal
