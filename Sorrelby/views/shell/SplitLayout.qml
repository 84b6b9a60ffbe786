import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The main window's frame: the sidebar beside the content column. The column is its
// tool bar over the current screen's view, all on the canvas, with the toasts over it.
// The divider drags within the sidebar's widths; nothing hides the sidebar.
SplitView {
    id: split

    orientation: Qt.Horizontal

    // The sidebar's widths for the body text's size.
    readonly property var sidebarWidths: ShellLayout.sidebarWidths(Theme.scaled(210) / 210)
    readonly property bool showsAdd: AppModel.screen !== UiState.Contacts

    handle: Rectangle {
        implicitWidth: Theme.strokeHairline
        color: Theme.separator
    }

    Sidebar {
        id: sidebar
        objectName: "sidebar"
        SplitView.minimumWidth: split.sidebarWidths.minimum
        SplitView.preferredWidth: split.sidebarWidths.ideal
        SplitView.maximumWidth: split.sidebarWidths.maximum
    }

    Rectangle {
        id: content
        objectName: "contentColumn"
        SplitView.fillWidth: true
        color: Theme.canvas

        ColumnLayout {
            anchors.fill: parent
            spacing: 0

            // The tool bar: the way to add at its leading end, the screen search at its trailing end.
            Item {
                id: toolBar
                objectName: "toolBar"
                Layout.fillWidth: true
                implicitHeight: Math.max(Math.round(Theme.scaled(Theme.hitTarget)), bar.implicitHeight + 12)

                RowLayout {
                    id: bar
                    anchors.fill: parent
                    anchors.leftMargin: Theme.spacingLarge
                    anchors.rightMargin: Theme.spacingLarge
                    spacing: Theme.spacingNormal

                    Loader {
                        objectName: "addButtonSlot"
                        active: split.showsAdd
                        visible: active
                        sourceComponent: AddButton {}
                    }

                    Item { Layout.fillWidth: true }

                    ScreenSearch {
                        objectName: "screenSearch"
                        Layout.preferredWidth: implicitWidth
                    }
                }
            }

            ScreenView {
                id: screenView
                objectName: "screenView"
                Layout.fillWidth: true
                Layout.fillHeight: true
                screen: AppModel.screen
            }
        }

        ToastOverlay {
            objectName: "toastOverlay"
            anchors.fill: parent
        }
    }
}
