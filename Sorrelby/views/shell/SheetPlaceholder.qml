import QtQuick
import QtQuick.Layouts
import Sorrelby

// What a sheet shows until its own content is built: its title and a close button,
// which Escape presses.
ColumnLayout {
    id: placeholder

    property string title
    // Closes the sheet (the host's dismiss).
    property var dismiss: function() {}

    implicitWidth: Math.round(Theme.scaled(420))
    spacing: Math.round(Theme.scaled(16))

    StyledText {
        objectName: "placeholderTitle"
        Layout.fillWidth: true
        text: placeholder.title
        textStyle: "title2"
        weight: Font.DemiBold
        wrapMode: Text.Wrap
        Accessible.role: Accessible.Heading
    }

    ActionButton {
        objectName: "placeholderClose"
        Layout.alignment: Qt.AlignRight
        text: Texts.plain("action.close")
        answerRole: "cancel default"
        onClicked: placeholder.dismiss()
    }
}
