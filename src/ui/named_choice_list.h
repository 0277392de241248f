#pragma once

#include <QComboBox>

namespace nettal {

// A drop-down list that a screen reader names by its label (its buddy) or its accessible name,
// and whose value is the entry shown. Qt's own list is named by that entry on Linux, so a
// reader would announce "Bytes" where it should say what is chosen.
class NamedChoiceList : public QComboBox {
    Q_OBJECT
public:
    explicit NamedChoiceList(QWidget* parent = nullptr);
};

} // namespace nettal
