#include "ui/options/check_value.h"

#include "core/run_time_error.h"

#include <QCheckBox>

namespace nettal {

std::uint8_t CheckBoxValue(const QCheckBox* box)
{
    switch (box->checkState()) {
    case Qt::Unchecked: return 0;
    case Qt::Checked: return 1;
    case Qt::PartiallyChecked: return 2;
    }
    return 0;
}

void SetCheckBoxValue(QCheckBox* box, std::uint8_t value)
{
    switch (value) {
    case 0: box->setCheckState(Qt::Unchecked); break;
    case 1: box->setCheckState(Qt::Checked); break;
    // Greying needs a tri-state box; the other values make it two-state again.
    case 2: box->setCheckState(Qt::PartiallyChecked); return;
    default: raiseInvalidCall();
    }
    box->setTristate(false);
}

} // namespace nettal
