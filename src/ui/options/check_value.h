#pragma once

#include <cstdint>

class QCheckBox;

namespace nettal {

// A check box as a stored flag byte: 0 cleared, 1 ticked, 2 greyed.
std::uint8_t CheckBoxValue(const QCheckBox* box);
// Sets the state of that number; any other value raises the invalid-call error and leaves
// the box as it was.
void SetCheckBoxValue(QCheckBox* box, std::uint8_t value);

} // namespace nettal
