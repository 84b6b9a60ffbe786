import QtQuick
import QtQuick.Layouts
import Sorrelby

// The two answers of a question form, at the trailing edge: the other answer, which
// also answers Escape when it gives the question up, and the main one, drawn prominent,
// which answers Return and Enter. The row never disables either.
RowLayout {
    id: answers

    property string other
    property bool otherGivesUp: false
    property string main

    signal otherPressed()
    signal mainPressed()

    spacing: Math.round(Theme.scaled(Theme.spacingNormal))

    Item { Layout.fillWidth: true }
    ActionButton {
        objectName: "otherAnswer"
        text: answers.other
        answerRole: answers.otherGivesUp ? "cancel" : ""
        onClicked: answers.otherPressed()
    }
    ActionButton {
        objectName: "mainAnswer"
        text: answers.main
        answerRole: "default"
        onClicked: answers.mainPressed()
    }
}
