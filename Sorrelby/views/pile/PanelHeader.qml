import QtQuick
import Sorrelby

// The head of the pile: the tabs (with their hints when the panel is wide) and, in a
// narrow panel, the current view's hint in a petrol box under them.
Column {
    id: header

    property bool isWide: false
    readonly property PanelModel panelModel: PanelModel {}

    topPadding: Theme.spacingInset
    bottomPadding: Theme.spacingHairline
    spacing: Theme.spacingNormal

    PanelTabs {
        x: Theme.spacingInset
        width: header.width - 2 * Theme.spacingInset
        showsHints: header.isWide
    }
    Rectangle {
        x: Theme.spacingInset
        width: header.width - 2 * Theme.spacingInset
        visible: !header.isWide
        height: hint.implicitHeight + 2 * Theme.spacingSmall
        radius: Theme.radiusRegular
        color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, 0.09)
        StyledText {
            id: hint
            x: Theme.spacingRelaxed
            y: Theme.spacingSmall
            width: parent.width - 2 * Theme.spacingRelaxed
            text: header.panelModel.hint
            textStyle: "callout"
            weight: Font.Medium
            color: Theme.petrol
            wrapMode: Text.WordWrap
        }
    }
}
