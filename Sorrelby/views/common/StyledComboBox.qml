import QtQuick
import QtQuick.Controls
import Sorrelby

// A picker in the program's look: a rounded frame, its choice elided before a chevron,
// and a rounded list.
ComboBox {
    id: box

    font: Theme.font("body")
    leftPadding: Theme.controlPadding
    rightPadding: Theme.controlPadding + indicatorMark.width + 4

    // True for a box as wide as its longest answer, false for one as wide as the answer
    // shown. (Not ComboBox.WidestText: Qt measures that on a TextInput content item only
    // and takes 0 for this one, which left every picker at its 120 px floor.)
    property bool sizesToWidestChoice: false
    // The widest choice, in the box's font.
    readonly property real widestChoice: {
        const rows = box.model
        if (!rows || rows.length === undefined)
            return 0
        let widest = 0
        for (let i = 0; i < rows.length; ++i) {
            const text = box.textRole !== "" && rows[i] ? rows[i][box.textRole] : rows[i]
            widest = Math.max(widest, metrics.advanceWidth(String(text === undefined ? "" : text)))
        }
        return Math.ceil(widest)
    }
    FontMetrics { id: metrics; font: box.font }

    contentItem: Item {
        implicitWidth: box.sizesToWidestChoice ? box.widestChoice : Math.ceil(metrics.advanceWidth(box.displayText))
        implicitHeight: shown.implicitHeight
        Text {
            id: shown
            anchors.fill: parent
            text: box.displayText
            font: box.font
            color: Theme.label
            verticalAlignment: Text.AlignVCenter
            elide: Text.ElideRight
            textFormat: Text.PlainText
        }
    }
    indicator: Symbol {
        id: indicatorMark
        x: box.width - width - Theme.controlPadding
        y: (box.height - height) / 2
        name: "chevron.down"
        textStyle: "caption"
        color: Theme.secondaryLabel
    }
    background: ControlFrame { control: box }
    popup.background: Rectangle {
        radius: Theme.controlRadius
        color: Theme.textBackground
        border.width: Theme.strokeHairline
        border.color: Theme.separator
    }
}
