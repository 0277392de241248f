#pragma once

#include <QWidget>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace nettal {

// The limit warning, caption "Plaskit Nettal - Transfer warning"; modeless.
class frmWarning : public QWidget {
    Q_OBJECT
public:
    explicit frmWarning(QWidget* parent = nullptr);

    // Show modeless, bring to the front and give it the focus.
    void ShowWarning();

    void cmdCancel_Click();
    void cmdDisconnect_Click();
    void cmdReset_Click();
    void Form_Initialize();

    // The description shown in txtDescription; its one line break is CR LF.
    static QString DescriptionText();

    QLabel* lblTransferLimit = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdDisconnect = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace nettal
