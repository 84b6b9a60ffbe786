import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// A question or a warning over the window: a title, a message and its buttons, laid
// out from the right as desktop alerts are. Each button is {text, role}, the role being
// "default" (answers Return), "cancel" (answers Escape), "destructive" or "". A press
// closes the alert and tells `answered` with the button's index.
SheetFrame {
    id: alert

    property string title
    property string message
    property var buttons: []

    signal answered(int index)

    sheetWidth: Math.round(Theme.scaled(360))

    ColumnLayout {
        anchors.fill: parent
        spacing: Math.round(Theme.scaled(Theme.spacingNormal))

        StyledText {
            Layout.fillWidth: true
            text: alert.title
            textStyle: "headline"
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.Heading
        }
        StyledText {
            Layout.fillWidth: true
            visible: text !== ""
            text: alert.message
            textStyle: "callout"
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }
        Flow {
            Layout.fillWidth: true
            Layout.topMargin: Math.round(Theme.scaled(Theme.spacingLarge))
            layoutDirection: Qt.RightToLeft
            spacing: Math.round(Theme.scaled(Theme.spacingNormal))

            Repeater {
                // Laid out from the right: the last button (the default, by custom) ends up rightmost.
                model: alert.buttons.slice().reverse()
                ActionButton {
                    required property var modelData
                    required property int index
                    text: modelData.text
                    answerRole: modelData.role || ""
                    onClicked: {
                        alert.close()
                        alert.answered(alert.buttons.length - 1 - index)
                    }
                }
            }
        }
    }
}
