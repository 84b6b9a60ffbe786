import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The program's main window.
ThemedWindow {
    id: window

    width: 1180
    height: 800
    minimumWidth: 960
    minimumHeight: 480
    visible: true
    title: Texts.plain("app.name")

    ColumnLayout {
        anchors.fill: parent
        anchors.margins: Math.round(Theme.scaled(28))
        spacing: Math.round(Theme.scaled(8))

        Text {
            text: Texts.plain("app.name")
            textFormat: Text.PlainText
            font: Theme.titleFont(30, "largeTitle")
            color: Theme.petrolDeep
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }
        Item { Layout.fillHeight: true }
    }
}
