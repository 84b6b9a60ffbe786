import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The kind filters: the all-kinds chip, then one per kind the catalogue uses; they
// wrap in the regular layout and scroll sideways, across the sheet's padding, in the
// compact one. One accessible container named "types.title".
Item {
    id: filters

    required property AddSheetState addSheet

    readonly property real inset: Theme.spacingPage

    Layout.fillWidth: true
    implicitHeight: addSheet.isCompact ? row.implicitHeight + 2 : flow.implicitHeight
    Accessible.role: Accessible.Grouping
    Accessible.name: Texts.plain("types.title")

    FlowLayout {
        id: flow
        visible: !filters.addSheet.isCompact
        width: filters.width
        spacing: Theme.spacingSmall
        Repeater {
            model: filters.addSheet.isCompact ? [] : filters.addSheet.kindChips
            KindChip {
                required property var modelData
                objectName: "chip-" + (modelData.id === "" ? "all" : modelData.id)
                text: modelData.title
                symbol: modelData.symbol
                colorName: modelData.colorName
                isSelected: modelData.isSelected
                onClicked: filters.addSheet.toggleChip(modelData.id)
            }
        }
    }

    Flickable {
        visible: filters.addSheet.isCompact
        x: -filters.inset
        width: filters.width + 2 * filters.inset
        height: row.implicitHeight + 2
        contentWidth: row.implicitWidth + 2 * filters.inset
        flickableDirection: Flickable.HorizontalFlick
        clip: true
        Row {
            id: row
            x: filters.inset
            y: 1
            spacing: Theme.spacingSmall
            Repeater {
                model: filters.addSheet.isCompact ? filters.addSheet.kindChips : []
                KindChip {
                    required property var modelData
                    objectName: "chip-" + (modelData.id === "" ? "all" : modelData.id)
                    text: modelData.title
                    symbol: modelData.symbol
                    colorName: modelData.colorName
                    isSelected: modelData.isSelected
                    onClicked: filters.addSheet.toggleChip(modelData.id)
                }
            }
        }
    }
}
