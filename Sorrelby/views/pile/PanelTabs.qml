import QtQuick
import QtQuick.Layouts
import Sorrelby

// The pile's four tabs on creamDeep, always in one row: each as wide as its title while
// they all fit, else narrower, down to its longest word, its title then wrapping between
// words; the current tab filled. One tab bar for accessibility.
Rectangle {
    id: tabs

    property bool showsHints: false
    readonly property PileRevision revision: PileRevision {}
    readonly property var list: revision.value >= 0 ? Panel.tabs() : []
    readonly property string chosenHere: revision.value >= 0 ? Panel.chosenHereText() : ""

    implicitWidth: row.implicitWidth + 4
    implicitHeight: row.implicitHeight + 4
    radius: 9
    color: Theme.creamDeep

    Accessible.role: Accessible.PageTabList
    Accessible.name: Texts.plain("pile.views")

    RowLayout {
        id: row
        objectName: "panelTabsRow"
        x: 2
        y: 2
        width: tabs.width - 4
        spacing: 2

        Repeater {
            model: tabs.list
            PanelTab {
                required property var modelData
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.preferredWidth: implicitWidth
                Layout.minimumWidth: narrowestWidth
                tab: modelData
                showsHints: tabs.showsHints
                chosenHere: tabs.chosenHere
            }
        }
    }
}
