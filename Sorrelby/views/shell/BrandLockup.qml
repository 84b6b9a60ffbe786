import QtQuick
import QtQuick.Layouts
import Sorrelby

// The program's icon and its two-colour word mark, one accessible element named
// after the program.
RowLayout {
    id: lockup

    // The icon's side, in pixels.
    property real iconSize: Math.round(Theme.scaled(26, "accessibility2"))
    // Where the word mark stops growing.
    property string capAt: "accessibility2"

    spacing: Math.round(Theme.scaled(Theme.spacingNormal, capAt))

    Accessible.role: Accessible.StaticText
    Accessible.name: Texts.plain("app.name")

    Image {
        objectName: "appIcon"
        Layout.preferredWidth: lockup.iconSize
        Layout.preferredHeight: lockup.iconSize
        Layout.alignment: Qt.AlignVCenter
        sourceSize: Qt.size(lockup.iconSize, lockup.iconSize)
        fillMode: Image.PreserveAspectFit
        smooth: true
        source: ShellLayout.appIconSource
        Accessible.ignored: true
    }

    // One line: the lead in coral, the tail in deep petrol, nothing between.
    Row {
        objectName: "wordMark"
        Layout.alignment: Qt.AlignVCenter
        spacing: 0
        Accessible.ignored: true

        Text {
            objectName: "wordMarkLead"
            text: Texts.plain("app.wordmarkLead")
            textFormat: Text.PlainText
            maximumLineCount: 1
            font: Theme.titleFont(16, "headline", lockup.capAt)
            color: Theme.coralText
        }
        Text {
            objectName: "wordMarkTail"
            text: Texts.plain("app.wordmarkTail")
            textFormat: Text.PlainText
            maximumLineCount: 1
            font: Theme.titleFont(16, "headline", lockup.capAt)
            color: Theme.petrolDeep
        }
    }

    // The rest of the row.
    Item { Layout.fillWidth: true; Layout.minimumWidth: 0 }
}
