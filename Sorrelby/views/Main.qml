// The main window: the program's name, one status line about the book, and the
// question shown when the book could not be written at quit.
import QtQuick
import QtQuick.Window
import Sorrelby

Window {
    id: window
    width: 1180
    height: 800
    minimumWidth: 960
    minimumHeight: 480
    visible: true
    title: Shell.title
    color: "#f6f4ef"

    // Closing the window is a quit: the shell writes the book first.
    onClosing: (close) => {
        close.accepted = false
        Shell.requestQuit()
    }

    Shortcut {
        sequences: [StandardKey.Quit]
        context: Qt.ApplicationShortcut
        onActivated: Shell.requestQuit()
    }

    // The menu bar, once the shell has commands (there are none without a book).
    Loader {
        objectName: "menuBarLoader"
        anchors.top: parent.top
        anchors.left: parent.left
        anchors.right: parent.right
        active: Shell.commands !== null
        source: "shell/AppMenuBar.qml"
    }

    Column {
        anchors.centerIn: parent
        spacing: 12

        Text {
            objectName: "heading"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Shell.title
            font.pixelSize: 32
            font.bold: true
            color: "#2b2a27"
            Accessible.role: Accessible.Heading
        }

        Text {
            objectName: "statusLine"
            anchors.horizontalCenter: parent.horizontalCenter
            text: Shell.statusLine
            font.pixelSize: 15
            color: Shell.hasModel ? "#5c5a55" : "#b3261e"
            Accessible.role: Accessible.StaticText
            Accessible.name: text
        }
    }

    // A quit refused because the book could not be written.
    Rectangle {
        objectName: "quitFailure"
        anchors.fill: parent
        visible: Shell.quitFailure !== ""
        color: "#80000000"

        TapHandler {}  // keeps clicks from the window behind

        Rectangle {
            anchors.centerIn: parent
            width: 460
            height: content.implicitHeight + 48
            radius: 10
            color: "white"

            Column {
                id: content
                anchors.centerIn: parent
                width: parent.width - 48
                spacing: 20

                Text {
                    width: parent.width
                    text: Shell.quitFailure
                    wrapMode: Text.WordWrap
                    font.pixelSize: 15
                    color: "#2b2a27"
                }

                Row {
                    anchors.right: parent.right
                    spacing: 12

                    Repeater {
                        model: [
                            { key: "quit.anyway", act: () => Shell.quitAnyway() },
                            { key: "quit.retry", act: () => Shell.retryQuit() }
                        ]

                        Rectangle {
                            required property var modelData
                            objectName: modelData.key
                            width: label.implicitWidth + 32
                            height: 34
                            radius: 6
                            color: modelData.key === "quit.retry" ? "#2f6f4f" : "#e8e5de"
                            Accessible.role: Accessible.Button
                            Accessible.name: label.text
                            Accessible.onPressAction: modelData.act()

                            Text {
                                id: label
                                anchors.centerIn: parent
                                text: Shell.localized(modelData.key)
                                font.pixelSize: 14
                                color: modelData.key === "quit.retry" ? "white" : "#2b2a27"
                            }

                            TapHandler {
                                onTapped: modelData.act()
                            }
                        }
                    }
                }
            }
        }
    }
}
