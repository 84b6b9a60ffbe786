import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The settings window's content: the strip of tabs (General, Agenda, Read calendars,
// Reminders, Profile, Backup) over the tab shown, bound both ways to the navigation's
// tab. Every control inside takes petrol as its accent. Its implicit size is
// the shown tab's, under the strip, so that the window fits the tab shown.
Page {
    id: view

    // The software-update wrapper the General tab binds to; given by the window.
    property var updater: null
    // The backup tab's own view (BackupSettingsTab), given by the window; empty until then.
    property Component backupTab: null

    readonly property var tabs: SettingsLayout.tabs()
    readonly property int currentIndex: {
        for (let i = 0; i < tabs.length; ++i) {
            if (tabs[i].tab === SettingsNavigation.tab)
                return i
        }
        return -1
    }
    readonly property Item currentTab: page.item

    // The strip follows the navigation, also after a click broke its binding.
    onCurrentIndexChanged: strip.setCurrentIndex(currentIndex)

    implicitWidth: SettingsLayout.tabWidth
    implicitHeight: strip.implicitHeight + (currentTab ? currentTab.implicitHeight : 0)

    padding: 0
    palette.highlight: Theme.petrol
    palette.highlightedText: Theme.onAccentFill
    palette.link: Theme.petrol

    background: Rectangle { color: Theme.canvas }

    // A toolbar of tabs in the program's look: flat on the window's colour over a hairline,
    // the current tab tinted petrol, a hovered one shaded, a ring where the keyboard is.
    // Each tab is as wide as its own label and the row is centred; only a row wider than
    // the window scrolls, with the current tab kept in sight.
    header: TabBar {
        id: strip
        objectName: "strip"
        currentIndex: view.currentIndex
        padding: Theme.spacingSmall
        leftPadding: Math.max(6, Math.floor((width - contentWidth) / 2))
        rightPadding: Theme.spacingSmall
        spacing: Theme.spacingTight
        background: Rectangle {
            color: Theme.canvas
            Rectangle {
                anchors.bottom: parent.bottom
                width: parent.width
                height: Theme.strokeHairline
                color: Theme.separator
            }
        }

        Repeater {
            model: view.tabs
            TabButton {
                id: tabButton
                required property var modelData
                required property int index
                readonly property bool current: view.currentIndex === index
                readonly property color tint: current ? Theme.petrol : Theme.secondaryLabel
                objectName: "tab." + modelData.key
                width: implicitWidth
                text: modelData.title
                icon.source: "image://icon/" + modelData.symbol + "?color=" + encodeURIComponent(tint.toString())
                icon.width: 20
                icon.height: 20
                icon.color: "transparent"
                display: AbstractButton.TextUnderIcon
                font: Theme.font("caption", current ? Font.DemiBold : -1)
                padding: Theme.spacingSmall
                palette.buttonText: tint
                palette.windowText: tint
                palette.brightText: tint
                background: Rectangle {
                    radius: Theme.controlRadius
                    color: tabButton.current ? Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, 0.12)
                         : tabButton.hovered ? Qt.rgba(Theme.secondaryLabel.r, Theme.secondaryLabel.g, Theme.secondaryLabel.b, 0.08)
                         : "transparent"
                    border.width: tabButton.visualFocus ? 2 : 0
                    border.color: Theme.petrol
                }
                Accessible.name: modelData.title
                onClicked: SettingsNavigation.tab = modelData.tab
            }
        }
    }

    // The shown tab's page, made afresh each time it comes on screen.
    Loader {
        id: page
        objectName: "page"
        anchors.fill: parent
        sourceComponent: {
            switch (view.currentIndex >= 0 ? view.tabs[view.currentIndex].tab : -1) {
            case SettingsNavigation.General: return generalTab
            case SettingsNavigation.Agenda: return agendaTab
            case SettingsNavigation.Calendars: return calendarsTab
            case SettingsNavigation.Reminders: return remindersTab
            case SettingsNavigation.Profile: return profileTab
            case SettingsNavigation.Backup: return view.backupTab || emptyTab
            }
            return emptyTab
        }
    }

    Component { id: generalTab; GeneralSettingsTab { updater: view.updater } }
    Component { id: agendaTab; AgendaSettingsTab {} }
    Component { id: calendarsTab; ReadCalendarsSettingsTab {} }
    Component { id: remindersTab; RemindersSettingsTab {} }
    Component { id: profileTab; ProfileSettingsTab {} }
    Component { id: emptyTab; SettingsForm { preferredHeight: 540 } }
}
