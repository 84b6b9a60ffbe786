import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The backup tab of the settings window, 520 points wide and as high as its state asks,
// within what the screens leave (taller content scrolls, its scroll bar shown): while backup is off, what it is and the button that
// opens the wizard, under the backup service's address; while on, the status with a held mass deletion and a scheduled
// deletion of the account, then the account, its devices and the account actions.
// It hosts the backup wizard and the confirmations of removing a device, turning
// backup off and erasing.
Item {
    id: root

    // Whether the program updates itself (AppUpdater.isAvailable), set by the settings view.
    property bool updaterAvailable: false

    readonly property BackupTab tab: BackupTab {
        model: AppModel
        shown: root.visible
        updaterAvailable: root.updaterAvailable
        heightLimit: root.screensHeightLimit
    }
    // The smallest visible height among the screens, less 90; no screen, no limit.
    readonly property real screensHeightLimit: {
        const screens = Qt.application.screens
        let smallest = Number.MAX_VALUE
        for (let i = 0; i < screens.length; ++i)
            smallest = Math.min(smallest, screens[i].desktopAvailableHeight - 90)
        return smallest
    }

    implicitWidth: 520
    // The window grows to hold the wizard while it is up: a sheet taller than the tab
    // would otherwise lose its buttons below the window's edge.
    implicitHeight: Math.max(tab.tabHeight, wizard.visible ? wizard.implicitHeight + 40 : 0)

    Flickable {
        id: flick
        anchors.fill: parent
        contentWidth: width
        contentHeight: column.implicitHeight + 40
        clip: true
        boundsBehavior: Flickable.StopAtBounds
        ScrollBar.vertical: ScrollBar {
            policy: flick.contentHeight > flick.height + 0.5 ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
            palette.mid: Theme.tertiaryLabel
        }

        ColumnLayout {
            id: column
            x: Theme.spacingWide
            y: Theme.spacingWide
            width: flick.width - 2 * Theme.spacingWide
            spacing: 18

            BackupSection {
                objectName: "introduction"
                Layout.fillWidth: true

                StyledText {
                    Layout.fillWidth: true
                    text: Texts.plain("backup.intro")
                    wrapMode: Text.WordWrap
                }
                BackupLabel {
                    Layout.fillWidth: true
                    symbol: "lock.fill"
                    text: Texts.plain("backup.privacy")
                }
                BackupLabel {
                    objectName: "stopReason"
                    Layout.fillWidth: true
                    symbol: "exclamationmark.circle"
                    text: root.tab.stopText
                    warning: true
                }
                BackupLabel {
                    objectName: "eraseFailed"
                    Layout.fillWidth: true
                    symbol: "exclamationmark.triangle"
                    text: root.tab.eraseFailedText
                    warning: true
                }
                BackupLabel {
                    objectName: "serviceNeeded"
                    Layout.fillWidth: true
                    symbol: "info.circle"
                    text: root.tab.hasService ? "" : Texts.plain("backup.serviceAddress.needed")
                }
                RowLayout {
                    Layout.fillWidth: true
                    visible: !root.tab.isOn
                    Item { Layout.fillWidth: true }
                    ActionButton {
                        objectName: "turnOn"
                        answerRole: "default"
                        enabled: root.tab.hasService
                        text: root.tab.turnOnTitle
                        onClicked: root.tab.turnOn()
                    }
                }
            }

            // The backup service's address: typed while backup is off, shown while on.
            BackupSection {
                id: service
                objectName: "service"
                Layout.fillWidth: true
                notes: [Texts.plain("backup.serviceAddress.help")]

                // The field starts from the address in use, and follows it when it changes.
                readonly property string inUse: root.tab.serviceAddress
                onInUseChanged: serviceAddress.text = inUse
                Component.onCompleted: serviceAddress.text = inUse

                RowLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingLarge
                    StyledText { text: Texts.plain("backup.serviceAddress") }
                    WizardField {
                        id: serviceAddress
                        objectName: "serviceAddress"
                        readOnly: !root.tab.canChangeServiceAddress
                        placeholder: Texts.plain("backup.serviceAddress.placeholder")
                        Accessible.name: Texts.plain("backup.serviceAddress")
                        onSubmitted: root.tab.setServiceAddress(text)
                    }
                    ActionButton {
                        objectName: "useServiceAddress"
                        visible: root.tab.canChangeServiceAddress
                        text: Texts.plain("backup.serviceAddress.apply")
                        onClicked: root.tab.setServiceAddress(serviceAddress.text)
                    }
                }
                BackupLabel {
                    objectName: "serviceAddressError"
                    Layout.fillWidth: true
                    symbol: "exclamationmark.triangle"
                    text: root.tab.serviceAddressError
                    warning: true
                }
                BackupLabel {
                    objectName: "serviceLocked"
                    Layout.fillWidth: true
                    symbol: "lock.fill"
                    text: root.tab.isOn ? Texts.plain("backup.serviceAddress.locked") : ""
                }
            }

            BackupSection {
                objectName: "status"
                Layout.fillWidth: true
                visible: root.tab.isOn
                notes: [Texts.plain("backup.status.help"), Texts.plain("backup.status.otherDevice")]

                BackupStatus {
                    Layout.fillWidth: true
                    tab: root.tab
                }
                MassDeletionQuestion {
                    Layout.fillWidth: true
                    visible: root.tab.holdsMassDeletion
                    tab: root.tab
                }
                BackupLabel {
                    objectName: "scheduledDeletion"
                    Layout.fillWidth: true
                    symbol: "clock"
                    text: root.tab.scheduledDeletion
                    warning: true
                }
                BackupLabel {
                    objectName: "lastError"
                    Layout.fillWidth: true
                    symbol: "exclamationmark.triangle"
                    text: root.tab.lastErrorText
                    warning: true
                }
                BackupLabel {
                    objectName: "passNotes"
                    Layout.fillWidth: true
                    symbol: "exclamationmark.triangle"
                    text: root.tab.passNotes
                    warning: true
                }
                BackupLabel {
                    objectName: "tokenWarning"
                    Layout.fillWidth: true
                    symbol: "exclamationmark.triangle"
                    text: root.tab.tokenWarning
                    warning: true
                }
            }

            BackupSection {
                objectName: "account"
                Layout.fillWidth: true
                visible: root.tab.isOn
                notes: [Texts.plain("backup.manageAccountHelp") + " " + Texts.plain("backup.manageAccountHelpSite")]

                RowLayout {
                    Layout.fillWidth: true
                    StyledText { text: Texts.plain("backup.account") }
                    Item { Layout.fillWidth: true }
                    StyledText {
                        objectName: "email"
                        Layout.maximumWidth: column.width * 0.6
                        text: root.tab.email
                        color: Theme.secondaryLabel
                        elide: Text.ElideMiddle
                    }
                }
                Repeater {
                    model: root.tab.devices
                    DeviceRow {
                        required property string id
                        Layout.fillWidth: true
                        onRemove: root.tab.askRemoval(id)
                    }
                }
                StyledText {
                    objectName: "devicesUnavailable"
                    Layout.fillWidth: true
                    visible: root.tab.devicesUnreachable
                    text: Texts.plain("backup.devices.unavailable")
                    color: Theme.secondaryLabel
                    wrapMode: Text.WordWrap
                }
                BackupLabel {
                    objectName: "refusal"
                    Layout.fillWidth: true
                    symbol: "exclamationmark.triangle"
                    text: root.tab.refusalText
                    warning: true
                }
                RowLayout {
                    Layout.fillWidth: true
                    ActionButton {
                        objectName: "manageAccount"
                        text: Texts.plain("backup.manageAccount")
                        onClicked: root.tab.manageAccount()
                    }
                    Item { Layout.fillWidth: true }
                    ActionButton {
                        objectName: "disable"
                        text: Texts.plain("backup.disable")
                        onClicked: root.tab.askDisable()
                    }
                }
            }
        }
    }

    // The wizard, as a sheet, while the navigation asks for it and a service is set (the
    // tab asks for its address first); going away clears the request.
    BackupWizard {
        id: wizard
        objectName: "backupWizard"
        presented: SettingsNavigation.isBackupWizardPresented && root.tab.hasService
        onDismissed: SettingsNavigation.isBackupWizardPresented = false
    }

    // ---- Confirmations: one open at a time, as the tab's state says ----

    readonly property var alerts: ({
        "disable": disableAlert, "safeErase": safeEraseAlert, "erase": eraseAlert, "removeDevice": removalAlert
    })

    function showConfirmation() {
        for (const key in alerts) {
            const alert = alerts[key]
            if (key === tab.confirmation) {
                if (!alert.opened)
                    alert.open()
            } else if (alert.opened) {
                alert.close()
            }
        }
    }

    property string shownConfirmation: tab.confirmation
    onShownConfirmationChanged: showConfirmation()
    Component.onCompleted: showConfirmation()

    Alert {
        id: removalAlert
        objectName: "removalAlert"
        title: root.tab.removalTitle
        message: Texts.plain("backup.devices.removeMessage")
        buttons: [{ text: Texts.plain("backup.cancel"), role: "cancel" },
                  { text: Texts.plain("backup.devices.removeConfirm"), role: "destructive default" }]
        onAnswered: (index) => index === 1 ? root.tab.confirmRemoval() : root.tab.cancel()
    }
    Alert {
        id: disableAlert
        objectName: "disableAlert"
        title: Texts.plain("backup.disable.title")
        message: Texts.plain("backup.disable.message")
        buttons: [{ text: Texts.plain("backup.cancel"), role: "cancel" },
                  { text: Texts.plain("backup.disable.confirm"), role: "default" },
                  { text: Texts.plain("backup.disable.erase"), role: "destructive" }]
        onAnswered: (index) => index === 1 ? root.tab.confirmDisable()
                                           : index === 2 ? root.tab.checkBeforeErasing() : root.tab.cancel()
    }
    Alert {
        id: safeEraseAlert
        objectName: "safeEraseAlert"
        title: Texts.plain("backup.eraseSafe.title")
        message: Texts.plain("backup.eraseSafe.message")
        buttons: [{ text: Texts.plain("backup.cancel"), role: "cancel default" },
                  { text: Texts.plain("backup.eraseSafe.confirm"), role: "destructive" }]
        onAnswered: (index) => index === 1 ? root.tab.eraseAfterCheck() : root.tab.cancel()
    }
    Alert {
        id: eraseAlert
        objectName: "eraseAlert"
        title: Texts.plain("backup.erase.title")
        message: Texts.plain("backup.erase.unsent")
        buttons: [{ text: Texts.plain("backup.cancel"), role: "cancel default" },
                  { text: Texts.plain("backup.erase.confirm"), role: "destructive" }]
        onAnswered: (index) => index === 1 ? root.tab.erase() : root.tab.cancel()
    }
}
