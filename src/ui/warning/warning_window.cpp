/*
 * Builds the transfer limit warning and answers its three buttons. The constructor makes the
 * controls, fills in the description and only then measures it to size the window, so that order
 * must stay. Cancel, Escape and the frame's close command all end in cmdCancel_Click, which clears
 * the LimitWarningArmed flag in the store and hides the window. Disconnect and Reset hand over to
 * the monitor's functions and leave the window open.
 */
#include "ui/warning/warning_window.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "monitor/periodic_reset.h"
#include "monitor/ras_layer.h"
#include "store/monitor_state.h"
#include "ui/control_names.h"
#include "ui/scrolled_content.h"
#include "ui/window_placement.h"
#include "store/store_state.h"

#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace nettal {

QString frmWarning::DescriptionText()
{
    return WarningText::tr("The transfer limit that has been setup has been reached. ")
        + WarningText::tr("If \"HangUp\" was selected the connection has been automatically disconnected.")
        + QStringLiteral("\r\n")
        + WarningText::tr("If you want to disconnect manually now press the \"Disconnect\" button. ")
        + WarningText::tr("If you want to reset the overall transfer now press the \"Reset\" button.");
}

frmWarning::frmWarning(QWidget* parent) : QDialog(parent)
{
    setWindowTitle(WarningText::tr("Plaskit Nettal - Transfer warning"));

    lblTransferLimit = new QLabel(WarningText::tr("Transfer limit reached!"), this);
    QFont emphasised = lblTransferLimit->font();
    emphasised.setBold(true);
    lblTransferLimit->setFont(emphasised);

    txtDescription = new QPlainTextEdit(this);
    txtDescription->setReadOnly(true);
    NameScrollParts(txtDescription, lblTransferLimit->text());

    cmdReset = new QPushButton(WarningText::tr("&Reset"), this);
    cmdReset->setToolTip(WarningText::tr("Reset the overall transfer values"));
    cmdDisconnect = new QPushButton(WarningText::tr("&Disconnect"), this);
    cmdDisconnect->setToolTip(WarningText::tr("Hang up (disconnect) the current active connection"));
    cmdCancel = new QPushButton(WarningText::tr("&Cancel"), this);
    cmdCancel->setToolTip(WarningText::tr("Ignore the message (and close this dialog)"));
    // Enter then cancels instead of hanging up or resetting, unless another button has the focus.
    cmdCancel->setDefault(true);

    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cmdReset);
    buttons->addWidget(cmdDisconnect);
    buttons->addStretch();
    buttons->addWidget(cmdCancel);

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(lblTransferLimit);
    layout->addWidget(txtDescription, 1);
    layout->addLayout(buttons);

    NameControls({{lblTransferLimit, "lblTransferLimit"},
                  {txtDescription, "txtDescription"},
                  {cmdReset, "cmdReset"},
                  {cmdDisconnect, "cmdDisconnect"},
                  {cmdCancel, "cmdCancel"}});

    connect(cmdReset, &QPushButton::clicked, this, [this] { cmdReset_Click(); });
    connect(cmdDisconnect, &QPushButton::clicked, this, [this] { cmdDisconnect_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });

    Form_Initialize();
    fitCaptionAndText();
}

void frmWarning::fitCaptionAndText()
{
    // Works in pixels of the dialog's own font. With a caption 230 wide, a font height of 16 and
    // an average character of 7, the caption needs 287 + 128 = 415 and the text 56 * 7 = 392, so
    // the width is 415. Margins of 11, a frame of 1 and a document margin of 4 leave 383 for the
    // text.
    const QFontMetrics metrics(font());
    // The title bar holds the caption (often in a larger, bold font) beside its buttons.
    const int captionWidth = metrics.horizontalAdvance(windowTitle()) * 5 / 4 + 8 * metrics.height();
    const int width = qMax(captionWidth, 56 * metrics.averageCharWidth());
    const QMargins margins = layout()->contentsMargins();
    const int frame = 2 * txtDescription->frameWidth();
    const int documentMargin = 2 * qRound(txtDescription->document()->documentMargin());
    const int textWidth = width - margins.left() - margins.right() - frame - documentMargin;
    const QString text = txtDescription->toPlainText();
    // The height of 1 << 20 is only a generous bound, so the width alone decides where the lines
    // wrap.
    const QRect bound = metrics.boundingRect(QRect(0, 0, textWidth, 1 << 20), Qt::TextWordWrap, text);
    // One line of slack: the editor wraps a little differently from the font's own measure.
    txtDescription->setMinimumHeight(bound.height() + metrics.lineSpacing() + frame + documentMargin);
    setMinimumWidth(width);
    // The hint takes in the editor's minimum height set above, so this comes last. An explicit
    // resize also keeps Centre from calling adjustSize when the window is first placed.
    resize(width, minimumSizeHint().height());
}

void frmWarning::Form_Initialize()
{
    Guarded("Form_Initialize", [&] { txtDescription->setPlainText(DescriptionText()); });
}

void frmWarning::ShowWarning()
{
    // A minimised window still counts as visible, so it is not restored either. When the window
    // opens without being activated, Cancel gets the keyboard once the user switches to it.
    Guarded("ShowWarning", [&] {
        // Every poll over the limit asks again: an open warning stays as the user left it.
        if (isVisible())
            return;
        ShowUnasked(this, parentWidget());
        cmdCancel->setFocus();
    });
}

void frmWarning::cmdCancel_Click()
{
    Guarded("cmdCancel_Click", [&] {
        // The window is hidden, not deleted, so WarningWindow hands out the same one next time.
        store().MonitorState.LimitWarningArmed = false;
        hide();
    });
}

// QDialog calls this for Escape and for a close; its own version would hide the window with the
// flag still set.
void frmWarning::reject() { cmdCancel_Click(); }

void frmWarning::cmdDisconnect_Click()
{
    Guarded("cmdDisconnect_Click", [&] { HangUp(); });
}

void frmWarning::cmdReset_Click()
{
    Guarded("cmdReset_Click", [&] { ResetTransfersRequest(); });
}

} // namespace nettal
