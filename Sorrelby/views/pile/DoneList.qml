import QtQuick
import QtQuick.Layouts
import Sorrelby

// The pile's done view: the done items by month, newest month first, each month under
// its title; a note when nothing was done.
ColumnLayout {
    id: list

    readonly property PanelModel panelModel: PanelModel { dark: Theme.isDark }
    readonly property var sections: panelModel.doneSections
    readonly property string chosenTrackerId: AppModel.chosenTrackerId
    readonly property string chosenDoneItem: panelModel.chosenDoneItem

    spacing: Theme.spacingNormal

    PanelNote {
        Layout.fillWidth: true
        visible: list.sections.length === 0
        text: Texts.plain("pile.doneEmpty")
    }
    Repeater {
        model: list.sections
        ColumnLayout {
            id: section
            required property var modelData
            Layout.fillWidth: true
            spacing: Theme.spacingNormal
            PanelSectionTitle {
                Layout.fillWidth: true
                title: section.modelData.title
                isFirst: section.modelData.isFirst
            }
            Repeater {
                model: section.modelData.items
                DoneRow {
                    required property var modelData
                    Layout.fillWidth: true
                    item: modelData
                    chosenTrackerId: list.chosenTrackerId
                    chosenDoneItem: list.chosenDoneItem
                }
            }
        }
    }
}
