import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The sidebar's way to the settings: asks the root view for the settings window.
StyledToolButton {
    id: button

    property string capAt: "accessibility2"

    flat: true
    focusPolicy: Qt.StrongFocus
    padding: Math.round(Theme.scaled(Theme.spacingTight, capAt))
    font: Theme.font("callout", -1, capAt)
    text: Texts.plain("sidebar.settings")
    Accessible.role: Accessible.Button
    Accessible.name: text

    contentItem: RowLayout {
        spacing: Math.round(Theme.scaled(Theme.spacingSmall, button.capAt))
        Symbol {
            name: "gearshape"
            color: Theme.secondaryLabel
            width: button.font.pixelSize
            height: button.font.pixelSize
            sourceSize: Qt.size(width, height)
        }
        Text {
            Layout.fillWidth: true
            text: button.text
            font: button.font
            color: Theme.secondaryLabel
            textFormat: Text.PlainText
            elide: Text.ElideRight
        }
    }

    onClicked: SettingsNavigation.isRequested = true
}
