import QtQuick
import QtQuick.Layouts
import Sorrelby

// The legend above the frieze: a sample of each mark with its label and a handwritten
// note, in one row when it fits the card's width, else wrapping with the note below.
FirstThatFits {
    id: legend

    property YearFriezeModel frieze: null
    readonly property var items: frieze ? frieze.legendItems : []

    RowLayout {
        spacing: 18

        Repeater {
            model: legend.items
            delegate: YearLegendItem {
                required property var modelData
                Layout.alignment: Qt.AlignVCenter
                kind: modelData.kind
                label: modelData.label
            }
        }
        Item { Layout.fillWidth: true }
        MarginNote {
            Layout.alignment: Qt.AlignVCenter
            text: Texts.plain("year.note")
            arrow: MarginNote.DownTrailing
        }
    }

    Column {
        spacing: Theme.spacingNormal

        FlowLayout {
            width: parent.width
            spacing: Theme.spacingLarge

            Repeater {
                model: legend.items
                delegate: YearLegendItem {
                    required property var modelData
                    kind: modelData.kind
                    label: modelData.label
                }
            }
        }
        MarginNote {
            text: Texts.plain("year.note")
            arrow: MarginNote.DownTrailing
        }
    }
}
