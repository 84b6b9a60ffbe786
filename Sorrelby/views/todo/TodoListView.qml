import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The to-do screen: every thing that has an urgency, in its group (now, within a
// month, within three months, later), narrowed to the search text; the backup offer
// card on top while nothing is searched. Nothing to do shows the empty state (and the
// way back to a backup for a returning user); a search that finds nothing shows so.
// A click chooses a row, a double click or Return opens it, the arrows walk the rows.
FocusScope {
    id: screen

    readonly property alias rows: rowsModel
    readonly property alias list: list
    readonly property alias walk: walk

    activeFocusOnTab: true
    Accessible.role: Accessible.Pane
    Accessible.name: Texts.plain("sidebar.todo")

    TodoListModel {
        id: rowsModel
        dark: Theme.isDark
    }

    // Nothing to do at all.
    ColumnLayout {
        objectName: "todoEmpty"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, Math.round(Theme.scaled(420)))
        visible: rowsModel.content === TodoListModel.Empty
        spacing: Math.round(Theme.scaled(Theme.spacingInset))

        ContentUnavailable {
            Layout.fillWidth: true
            symbol: "checklist"
            title: Texts.plain("sidebar.todo")
            description: Texts.plain("todo.empty")
        }
        Loader {
            Layout.alignment: Qt.AlignHCenter
            active: rowsModel.content === TodoListModel.Empty && rowsModel.count >= 0 && AppModel.showsReturningUser()
            sourceComponent: ReturningUserBlock {}
        }
    }

    SearchNoResult {
        objectName: "todoNoResult"
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, implicitWidth)
        visible: rowsModel.content === TodoListModel.NoResult
    }

    // Delete or Backspace on a chosen row says how a thing is deleted (from its form);
    // the walk takes the arrows and Return before this.
    Keys.onPressed: event => {
        const blocking = Qt.ShiftModifier | Qt.ControlModifier | Qt.AltModifier | Qt.MetaModifier
        if ((event.key !== Qt.Key_Delete && event.key !== Qt.Key_Backspace) || (event.modifiers & blocking))
            return
        const id = AppModel.chosenTrackerId
        event.accepted = id !== "" && rowsModel.indexOf(id) >= 0 && rowsModel.hintDelete(id)
    }

    KeyboardWalk {
        id: walk
        anchors.fill: parent
        visible: rowsModel.content === TodoListModel.List
        focus: true
        order: rowsModel.walkOrder
        leading: 0
        columns: 1
        chosen: AppModel.chosenTrackerId
        choose: id => { AppModel.chosenTrackerId = id }
        open: id => { AppModel.selectedTrackerId = id }

        ListView {
            id: list
            objectName: "todoList"
            anchors.fill: parent
            clip: true
            model: rowsModel
            leftMargin: Theme.spacingLarge
            rightMargin: Theme.spacingLarge
            bottomMargin: Theme.spacingLarge
            boundsBehavior: Flickable.StopAtBounds
            currentIndex: -1
            reuseItems: false
            ScrollBar.vertical: ScrollBar { policy: ScrollBar.AsNeeded }
            Accessible.role: Accessible.List

            readonly property real rowWidth: width - leftMargin - rightMargin

            header: Column {
                // The height the list last placed its top for: a list shown from its top
                // stays at its top when the offer card comes or wraps, instead of hiding its heading.
                property real placedHeight: 0
                width: list.rowWidth
                visible: rowsModel.showsOfferCard
                height: visible ? implicitHeight : 0
                bottomPadding: Theme.spacingNormal
                onHeightChanged: {
                    const atTop = list.contentY <= -list.topMargin - placedHeight + 1
                    placedHeight = height
                    if (atTop)
                        list.contentY = -list.topMargin - height
                }
                BackupOfferCard {
                    width: parent.width
                }
            }

            section.property: "groupTitle"
            section.criteria: ViewSection.FullString
            section.delegate: Column {
                required property string section
                width: list.rowWidth
                topPadding: Theme.spacingGroup
                StyledText {
                    x: Theme.spacingRelaxed
                    width: parent.width - 2 * Theme.spacingRelaxed
                    bottomPadding: Theme.spacingSmall
                    text: parent.section
                    textStyle: "subheadline"
                    weight: Font.DemiBold
                    color: Theme.secondaryLabel
                    elide: Text.ElideRight
                    Accessible.role: Accessible.Heading
                }
                Rectangle {
                    width: parent.width
                    height: Theme.strokeHairline
                    color: Theme.separator
                }
            }

            delegate: Item {
                id: cell
                required property string trackerId
                required property string category
                required property string categoryName
                required property string symbol
                required property string status
                required property string statusText
                required property bool bookmarkOffered
                required property bool chosen

                width: list.rowWidth
                implicitHeight: todoRow.implicitHeight + 6 + 1

                Rectangle {
                    x: 0
                    y: 3
                    width: parent.width
                    height: todoRow.height
                    radius: Theme.radiusRegular
                    color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, cell.chosen ? 0.12 : 0)
                    Behavior on color { ColorAnimation { duration: Theme.spring.duration; easing.type: Theme.spring.easing } }
                }
                TodoRow {
                    id: todoRow
                    x: Theme.spacingRelaxed
                    y: 3
                    width: parent.width - 2 * Theme.spacingRelaxed
                    trackerId: cell.trackerId
                    category: cell.category
                    categoryName: cell.categoryName
                    symbol: cell.symbol
                    status: cell.status
                    statusText: cell.statusText
                    bookmarkOffered: cell.bookmarkOffered
                    chosen: cell.chosen
                }
                Rectangle {
                    x: 50
                    y: parent.height - 1
                    width: parent.width - 50
                    height: Theme.strokeHairline
                    color: Theme.separator
                }
            }
        }
    }

    // A row chosen elsewhere, or walked to, that the list has not built yet is brought
    // into sight; the walk scrolls to the rows already built.
    Connections {
        target: AppModel
        function onChosenTrackerIdChanged() { Qt.callLater(screen.showChosen) }
    }
    function showChosen() {
        const index = rowsModel.indexOf(AppModel.chosenTrackerId)
        if (index >= 0 && list.itemAtIndex(index) === null)
            list.positionViewAtIndex(index, ListView.Contain)
    }
}
