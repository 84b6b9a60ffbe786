import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The four screens with their counts, the sync notice, the brand at the top and the
// settings at the bottom. The list's current row is the model's screen: a click or the
// arrow keys choose another; nothing leaves it without one. Everything in it stops
// growing at the second accessibility text size.
Rectangle {
    id: sidebar

    readonly property string capAt: "accessibility2"
    readonly property var screens: [UiState.Agenda, UiState.Todo, UiState.Contacts, UiState.News]

    color: Theme.windowBackground

    ColumnLayout {
        anchors.fill: parent
        spacing: 0

        BrandLockup {
            objectName: "brandLockup"
            Layout.fillWidth: true
            Layout.leftMargin: Theme.spacingGroup
            Layout.rightMargin: Theme.spacingGroup
            Layout.topMargin: Theme.spacingNormal
            Layout.bottomMargin: Theme.spacingNormal
            iconSize: Math.round(Theme.scaled(26, sidebar.capAt))
            capAt: sidebar.capAt
        }

        ListView {
            id: rows
            objectName: "sidebarList"
            Layout.fillWidth: true
            Layout.fillHeight: true
            clip: true
            focus: true
            activeFocusOnTab: true
            keyNavigationEnabled: false
            boundsBehavior: Flickable.StopAtBounds
            currentIndex: Math.max(0, sidebar.screens.indexOf(AppModel.screen))
            highlightFollowsCurrentItem: false
            Accessible.role: Accessible.List

            model: [
                { screen: UiState.Agenda, key: "agenda", titleKey: "sidebar.agenda", symbol: "calendar" },
                { screen: UiState.Todo, key: "todo", titleKey: "sidebar.todo", symbol: "checklist" },
                { screen: UiState.Contacts, key: "contacts", titleKey: "sidebar.contacts", symbol: "person.2" },
                { screen: UiState.News, key: "news", titleKey: "sidebar.news", symbol: "newspaper" }
            ]

            function choose(index) {
                if (index >= 0 && index < sidebar.screens.length)
                    AppModel.screen = sidebar.screens[index]
            }

            Keys.onUpPressed: choose(currentIndex - 1)
            Keys.onDownPressed: choose(currentIndex + 1)

            delegate: ItemDelegate {
                id: row

                required property var modelData
                required property int index
                readonly property int count: modelData.screen === UiState.Todo ? SidebarState.todoCount
                                           : modelData.screen === UiState.News ? SidebarState.newsUnread : 0
                readonly property bool chosen: ListView.isCurrentItem

                objectName: "sidebarRow_" + modelData.key
                width: ListView.view.width
                focusPolicy: Qt.NoFocus
                leftPadding: Theme.spacingGroup
                rightPadding: Theme.spacingGroup
                topPadding: Math.round(Theme.scaled(5, sidebar.capAt))
                bottomPadding: Math.round(Theme.scaled(5, sidebar.capAt))
                text: Texts.plain(modelData.titleKey)

                Accessible.role: Accessible.ListItem
                Accessible.name: count > 0 ? text + ", " + count : text
                Accessible.selected: chosen

                background: Rectangle {
                    anchors.fill: parent
                    anchors.leftMargin: Theme.spacingNormal
                    anchors.rightMargin: Theme.spacingNormal
                    radius: Theme.radiusMedium
                    color: row.chosen ? Theme.accentFill
                         : row.hovered ? Theme.creamDeep : "transparent"
                    opacity: row.chosen && !rows.activeFocus ? 0.85 : 1
                }

                contentItem: RowLayout {
                    spacing: Math.round(Theme.scaled(Theme.spacingNormal, sidebar.capAt))
                    Symbol {
                        readonly property real symbolSide: Theme.font("body", -1, sidebar.capAt).pixelSize
                        name: row.modelData.symbol
                        color: row.chosen ? Theme.onAccentFill : Theme.petrol
                        width: symbolSide
                        height: symbolSide
                        sourceSize: Qt.size(symbolSide, symbolSide)
                    }
                    StyledText {
                        objectName: "rowTitle"
                        Layout.fillWidth: true
                        text: row.text
                        capAt: sidebar.capAt
                        elide: Text.ElideRight
                        color: row.chosen ? Theme.onAccentFill : Theme.label
                        Accessible.ignored: true
                    }
                    CountBadge {
                        objectName: "rowBadge"
                        visible: row.count > 0
                        count: row.count
                        Accessible.ignored: true
                    }
                }

                onClicked: rows.choose(index)
            }

            // The sync notice: a row of the list that takes no selection and no click.
            footer: Item {
                objectName: "syncNoticeRow"
                width: ListView.view.width
                implicitHeight: notice.implicitHeight
                height: implicitHeight

                SyncNoticeBanner {
                    id: notice
                    anchors.left: parent.left
                    anchors.right: parent.right
                    topInset: 12
                    bottomInset: 4
                }
            }
        }

        SettingsButton {
            objectName: "settingsButton"
            Layout.fillWidth: true
            Layout.margins: Theme.spacingGroup
            capAt: sidebar.capAt
        }
    }
}
