import QtQuick
import QtQuick.Layouts
import Sorrelby

// Stands in for a screen whose view is not built yet: its sidebar symbol and title,
// centred on the canvas.
Item {
    id: placeholder

    // The screen's sidebar title key ("sidebar.todo") and symbol ("checklist").
    property string titleKey
    property string symbol

    activeFocusOnTab: true
    Accessible.role: Accessible.Pane
    Accessible.name: Texts.plain(titleKey)

    ColumnLayout {
        anchors.centerIn: parent
        width: Math.min(parent.width - 40, Math.round(Theme.scaled(420)))
        spacing: Math.round(Theme.scaled(Theme.spacingRelaxed))

        Symbol {
            Layout.alignment: Qt.AlignHCenter
            name: placeholder.symbol
            points: 40
            color: Theme.tertiaryLabel
        }

        StyledText {
            Layout.fillWidth: true
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: Texts.plain(placeholder.titleKey)
            textStyle: "title2"
            color: Theme.secondaryLabel
        }
    }
}
