#pragma once

#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace nettal {

// The limit warning, caption "Plaskit Nettal - Transfer warning"; a modeless dialog of the main
// window, sized so its caption and its whole description show. Escape and the window frame's
// close command are Cancel.
class frmWarning : public QDialog {
    Q_OBJECT
public:
    explicit frmWarning(QWidget* parent = nullptr);

    // Shows it modeless in front; it takes the focus only from the program's own windows.
    // An open warning is left as it is.
    void ShowWarning();

    void cmdCancel_Click();
    void cmdDisconnect_Click();
    void cmdReset_Click();
    void Form_Initialize();

    // Escape: Cancel.
    void reject() override;

    // The description shown in txtDescription; its one line break is CR LF.
    static QString DescriptionText();

private:
    void fitCaptionAndText();

    QLabel* lblTransferLimit = nullptr;
    QPlainTextEdit* txtDescription = nullptr;
    QPushButton* cmdReset = nullptr;
    QPushButton* cmdDisconnect = nullptr;
    QPushButton* cmdCancel = nullptr;
};

} // namespace nettal
