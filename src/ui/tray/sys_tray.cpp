/*
 * Runs the tray icon with its popup menu and balloons, and turns clicks on them into actions of
 * the main window, the monitoring and the connections. One record, TrayIconData, is filled and
 * sent for each change: AddToSysTray starts it afresh, ToggleSysTray and ShowBalloonTip alter
 * parts of it, and RemoveFromSysTray clears it. Since the record keeps its contents between calls,
 * each sender sets the flags for the fields it means. Mouse actions come back through Hook to
 * picSysTrayHook_MouseMove, while menu choices go to mnuPopUpEntry_Click.
 */
#include "ui/tray/sys_tray.h"

#include "core/error_report.h"
#include "core/texts.h"
#include "monitor/ras_layer.h"
#include "platform/message_boxes.h"
#include "platform/platform.h"
#include "store/monitor_state.h"
#include "ui/forms.h"
#include "ui/main/main_window.h"
#include "ui/main/main_gui.h"
#include "ui/main/widget_setters.h"
#include "ui/rendered_icon.h"
#include "store/store_state.h"

#include <QAction>
#include <QMenu>

namespace nettal {

using namespace shell;

namespace {

constexpr UINT TrayIconId = 1;
constexpr UINT StandardFlags = NIF_MESSAGE | NIF_ICON | NIF_TIP;

// Values other than the two connection states get the "Not monitoring" tip.
QString TipOf(TrayMessage iconMessage)
{
    switch (iconMessage) {
    case TrayMessage::ActiveConnection: return TrayText::tr("Plaskit Nettal: Active connection.");
    case TrayMessage::NoActiveConnection: return TrayText::tr("Plaskit Nettal: No active connection.");
    default: return TrayText::tr("Plaskit Nettal: Not monitoring.");
    }
}

// The entries that change with the monitoring state.
constexpr std::size_t MonitoringEntry = 1;
constexpr std::size_t ConnectEntry = 3;
constexpr std::size_t DisconnectEntry = 4;

} // namespace

// The hidden owner of the icon: the notification area reports mouse actions here.
class frmSysTray::Hook final : public NotifyIconWindow {
public:
    explicit Hook(frmSysTray& tray) : tray_(tray) {}
    void notifyIconCallback(UINT callbackMessage, UINT mouseMessage) override
    {
        // WM_MOUSEMOVE is the callback message AddToSysTray registers; the actual mouse action is
        // in the second number and travels on as x.
        if (callbackMessage == WM_MOUSEMOVE)
            tray_.picSysTrayHook_MouseMove(0, 0, static_cast<int>(mouseMessage), 0);
    }

private:
    frmSysTray& tray_;
};

frmSysTray::frmSysTray(QObject* parent) : QObject(parent), picSysTrayHook(std::make_unique<Hook>(*this))
{
    setObjectName(QStringLiteral("SysTray"));
    imgSysTray = RenderedIcon(QStringLiteral("nettal"));
    imgSysTrayOnline = RenderedIcon(QStringLiteral("nettal-online"));
    imgSysTrayOffline = RenderedIcon(QStringLiteral("nettal-offline"));

    // Created without a parent, so the destructor deletes it.
    mnuPopUp = new QMenu;
    mnuPopUp->setTitle(TrayText::tr("PopUp"));
    const QString captions[7] = {
        TrayText::tr("&Show/Hide"), TrayText::tr("Start &Monitoring"), QStringLiteral("-"),
        TrayText::tr("&Connect"),   TrayText::tr("&Disconnect"),       QStringLiteral("-"),
        TrayText::tr("&Quit"),
    };
    // Separators take up an index too, which keeps Connect at 3, Disconnect at 4 and Quit at 6,
    // the numbers the click handler switches on.
    for (int i = 0; i < 7; ++i) {
        // A "-" caption is a separator; styles would draw its text beside the line.
        const bool separator = captions[i] == QStringLiteral("-");
        // Owned by the form, not the menu, so that it is found among the form's controls.
        auto* entry = new QAction(separator ? QString() : captions[i], this);
        entry->setObjectName(QStringLiteral("mnuPopUpEntry%1").arg(i));
        mnuPopUp->addAction(entry);
        entry->setSeparator(separator);
        connect(entry, &QAction::triggered, this, [this, i] { mnuPopUpEntry_Click(i); });
        entries_[static_cast<std::size_t>(i)] = entry;
    }
    // Qt calls receivers in the order they were connected, so monitoringToggled comes after
    // mnuPopUpEntry_Click has handled the same click.
    connect(entries_[MonitoringEntry], &QAction::triggered, this, &frmSysTray::monitoringToggled);
    // Both stay disabled until EnableConnect or EnableDisconnect turns them on.
    entries_[ConnectEntry]->setEnabled(false);
    entries_[DisconnectEntry]->setEnabled(false);

    Form_Initialize();
}

frmSysTray::~frmSysTray()
{
    // Never leave the notification area holding an owner that is gone.
    if (added_)
        RemoveFromSysTray();
    // Comes after the removal, which still hides this menu. The actions are children of the form
    // and go later, with the QObject base.
    delete mnuPopUp;
}

void frmSysTray::Form_Initialize()
{
    Guarded("Form_Initialize", [&] { BalloonSupported = notificationArea().BalloonsSupported(); });
}

// The caption names what a click will do, not the present state: while monitoring is active it
// reads "Stop".
void frmSysTray::ShowMonitoring(bool active)
{
    SetTextIfChanged(entries_[MonitoringEntry],
                     active ? TrayText::tr("Stop &Monitoring") : TrayText::tr("Start &Monitoring"));
}

void frmSysTray::EnableConnect(bool enabled) { SetEnabledIfChanged(entries_[ConnectEntry], enabled); }

void frmSysTray::EnableDisconnect(bool enabled) { SetEnabledIfChanged(entries_[DisconnectEntry], enabled); }

// Changes only the record and the remembered pair; the caller still has to send the record.
void frmSysTray::setIconAndTip(TrayIcon iconType, TrayMessage iconMessage)
{
    TrayIconData.hIcon = iconType == TrayIcon::Online ? imgSysTrayOnline
        : iconType == TrayIcon::Offline               ? imgSysTrayOffline
                                                      : imgSysTray;
    // One character is kept back for the terminating NUL: 127 remain for the tip in the full
    // record, 63 in the older one.
    const int capacity = TrayIconData.cbSize == NOTIFYICONDATA_V1_SIZE ? TipCapacityV1 : TipCapacity;
    TrayIconData.szTip = TipOf(iconMessage).left(capacity - 1);
    CurrentIconType = iconType;
    CurrentIconMessage = iconMessage;
}

bool frmSysTray::AddToSysTray(TrayIcon iconType, TrayMessage iconMessage)
{
    bool result = false;
    Guarded("AddToSysTray", [&] {
        TrayIconData = NOTIFYICONDATAA{};
        // Has to be set before setIconAndTip, which takes the tip's capacity from the record size.
        TrayIconData.cbSize = BalloonSupported ? NOTIFYICONDATA_SIZE : NOTIFYICONDATA_V1_SIZE;
        TrayIconData.hWnd = picSysTrayHook.get();
        TrayIconData.uID = TrayIconId;
        TrayIconData.uFlags = StandardFlags;
        TrayIconData.uCallbackMessage = WM_MOUSEMOVE;
        // The version shares its field with the balloon time-out. StandardFlags lacks NIF_INFO, so
        // the add does not take it for a time-out.
        if (BalloonSupported)
            TrayIconData.uTimeoutOrVersion = NOTIFYICON_VERSION;
        setIconAndTip(iconType, iconMessage);
        result = notificationArea().Shell_NotifyIconA(NIM_ADD, TrayIconData) != 0;
        // A refused second add must not clear the flag, or the destructor would leave the first
        // icon behind.
        added_ = added_ || result;
        // Repeated on each successful add, because removing the icon makes the notification area
        // drop the menu.
        if (result)
            notificationArea().SetContextMenu(mnuPopUp);
        if (result && BalloonSupported)
            notificationArea().Shell_NotifyIconA(NIM_SETVERSION, TrayIconData);
    });
    return result;
}

bool frmSysTray::ToggleSysTray(TrayIcon iconType, TrayMessage iconMessage)
{
    bool result = false;
    Guarded("ToggleSysTray", [&] {
        // The icon already shows this pair, so the call succeeds without bothering the
        // notification area.
        if (iconType == CurrentIconType && iconMessage == CurrentIconMessage) {
            result = true;
            return;
        }
        // ShowBalloonTip leaves NIF_INFO alone in the flags. Without this reset the call would
        // show the last balloon again and skip the new picture and tip.
        TrayIconData.uFlags = StandardFlags;
        setIconAndTip(iconType, iconMessage);
        result = notificationArea().Shell_NotifyIconA(NIM_MODIFY, TrayIconData) != 0;
    });
    return result;
}

bool frmSysTray::RemoveFromSysTray()
{
    bool result = false;
    Guarded("RemoveFromSysTray", [&] {
        // Sent while the record is still filled; it is emptied only afterwards. The form's state
        // is reset even when there was no icon to delete and the result is false.
        result = notificationArea().Shell_NotifyIconA(NIM_DELETE, TrayIconData) != 0;
        // The form is unloaded with its icon: a later add starts from a fresh record.
        added_ = false;
        mnuPopUp->hide();
        TrayIconData = NOTIFYICONDATAA{};
        CurrentIconType = TrayIcon::Standard;
        CurrentIconMessage = TrayMessage::NotMonitoring;
    });
    return result;
}

void frmSysTray::ShowBalloonTip(const QString& message, const QString& title, BalloonIcon icon, std::int32_t timeoutMs)
{
    Guarded("ShowBalloonTip", [&] {
        if (!BalloonSupported)
            return;
        // Only the balloon fields count in this call; picture and tip stay as they are.
        TrayIconData.uFlags = NIF_INFO;
        // The boxes break lines with CR; notification texts break them with LF.
        QString text = message;
        // Pairs go first: "a\r\nb" becomes "a\nb", whereas replacing single CRs first would give
        // two line breaks.
        text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
        text.replace(QLatin1Char('\r'), QLatin1Char('\n'));
        TrayIconData.szInfo = text.left(InfoCapacity);
        TrayIconData.szInfoTitle = title.left(InfoTitleCapacity);
        TrayIconData.uTimeoutOrVersion = static_cast<UINT>(timeoutMs);
        TrayIconData.dwInfoFlags = static_cast<DWORD>(icon);
        // A modify needs an added icon; without one the notification area returns 0 and no balloon
        // appears.
        notificationArea().Shell_NotifyIconA(NIM_MODIFY, TrayIconData);
    });
}

// Indices 2 and 5 are the separators and fall to the default. Show/Hide and Quit raise an error
// when there is no main window.
void frmSysTray::mnuPopUpEntry_Click(int index)
{
    Guarded("mnuPopUpEntry_Click", [&] {
        frmMain* main = forms().main;
        switch (index) {
        case 0:
            if (!main)
                raiseInvalidCall();
            ToggleFormVisibility(main, !main->isVisible());
            break;
        // The new state comes from the stored monitoring state, not from the entry's caption.
        case 1: ToggleMonitoringActive(!store().MonitorState.MonitoringActive); break;
        case 3: connectFromMenu(); break;
        case 4: HangUp(); break;
        case 6:
            if (!main)
                raiseInvalidCall();
            main->Unload(UnloadMode::AppUnload);
            break;
        default: break;
        }
    });
}

// Dials only when the choice is unambiguous; the main window is where one picks among several.
void frmSysTray::connectFromMenu()
{
    frmMain* main = forms().main;
    if (!main)
        raiseInvalidCall();
    // Refreshed before the list is read, so that the count reflects the current connections.
    RefreshConnectionList();
    const QStringList listed = main->ListedConnections();
    const qsizetype count = listed.size();
    if (count == 1) {
        DialIn(listed.at(0));
    } else if (count == 0) {
        platform().messageBoxes->show({TrayText::tr("Error: No connections are setup to connect to.")}, MsgButtons::Ok,
                                      MsgIcon::Exclamation);
    } else {
        platform().messageBoxes->show({TrayText::tr("Multiple connections possible."),
                                       TrayText::tr("Please use main dialog to select which"),
                                       TrayText::tr("connection shall be established.")},
                                      MsgButtons::Ok, MsgIcon::Exclamation);
    }
}

void frmSysTray::picSysTrayHook_MouseMove(int button, int shift, int x, int y)
{
    (void)button;
    (void)shift;
    (void)y;
    Guarded("picSysTrayHook_MouseMove", [&] {
        // The message number decides: 514 shows or hides the main window, 517 asks for the popup
        // menu, and others, such as a double click (515), do nothing.
        switch (static_cast<UINT>(x)) {
        case WM_LBUTTONUP:
            // Unlike the menu entry, a click without a main window is ignored.
            if (frmMain* main = forms().main)
                ToggleFormVisibility(main, !main->isVisible());
            break;
        case WM_RBUTTONUP:
            // Qt's popup takes the input focus itself, which is what bringing the owner
            // window to the foreground first achieves on the shell. A tray that shows the
            // icon's own menu is left to do so.
            notificationArea().ShowPopupMenu(mnuPopUp);
            break;
        default: break;
        }
    });
}

} // namespace nettal
