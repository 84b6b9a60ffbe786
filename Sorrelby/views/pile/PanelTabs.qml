import QtQuick
import QtQuick.Layouts
import Sorrelby

// The pile's four tabs on creamDeep: one row when they fit, else two by two in equal
// columns, else one column whose titles may wrap. One tab bar for accessibility.
Rectangle {
    id: tabs

    property bool showsHints: false
    readonly property PanelModel panelModel: PanelModel {}
    readonly property var list: panelModel.tabs
    readonly property string chosenHere: panelModel.chosenHereText

    implicitWidth: arrangements.implicitWidth + 2 * Theme.spacingHairline
    implicitHeight: arrangements.implicitHeight + 2 * Theme.spacingHairline
    radius: 9
    color: Theme.creamDeep

    Accessible.role: Accessible.PageTabList
    Accessible.name: Texts.plain("pile.views")

    FirstThatFits {
        id: arrangements
        x: Theme.spacingHairline
        y: Theme.spacingHairline
        width: tabs.width - 2 * Theme.spacingHairline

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
