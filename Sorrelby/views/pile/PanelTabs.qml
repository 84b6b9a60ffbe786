import QtQuick
import QtQuick.Layouts
import Sorrelby

// The pile's four tabs on creamDeep: one row when they fit, else two by two in equal
// columns, else one column whose titles may wrap. One tab bar for accessibility.
Rectangle {
    id: tabs

    property bool showsHints: false
    readonly property PileRevision revision: PileRevision {}
    readonly property var list: revision.value >= 0 ? Panel.tabs() : []
    readonly property string chosenHere: revision.value >= 0 ? Panel.chosenHereText() : ""

    implicitWidth: arrangements.implicitWidth + 4
    implicitHeight: arrangements.implicitHeight + 4
    radius: 9
    color: Theme.creamDeep

    Accessible.role: Accessible.PageTabList
    Accessible.name: Texts.plain("pile.views")

    FirstThatFits {
        id: arrangements
        x: 2
        y: 2
        width: tabs.width - 4

        RowLayout {
            spacing: Theme.spacingHairline
            Repeater {
                model: tabs.list
                PanelTab {
                    required property var modelData
                    Layout.fillWidth: true
                    Layout.fillHeight: true
                    Layout.preferredWidth: implicitWidth
                    tab: modelData
                    showsHints: tabs.showsHints
                    chosenHere: tabs.chosenHere
                }
            }
        }
        EqualColumns {
            columns: 2
            spacing: Theme.spacingHairline
            Repeater {
                model: tabs.list
                PanelTab {
                    required property var modelData
                    tab: modelData
                    showsHints: tabs.showsHints
                    chosenHere: tabs.chosenHere
                }
            }
        }
        Column {
            spacing: Theme.spacingHairline
            Repeater {
                model: tabs.list
                PanelTab {
                    required property var modelData
                    width: arrangements.width
                    tab: modelData
                    showsHints: tabs.showsHints
                    chosenHere: tabs.chosenHere
                    wraps: true
                }
            }
        }
    }
}
