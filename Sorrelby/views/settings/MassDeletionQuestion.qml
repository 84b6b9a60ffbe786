import QtQuick
import QtQuick.Layouts
import Sorrelby

// The question about a mass deletion the sync driver holds back: what it would remove,
// and the two answers, disabled while one is under way.
ColumnLayout {
    id: question

    required property BackupTab tab

    objectName: "massDeletion"
    spacing: Theme.spacingRelaxed

    RowLayout {
        spacing: Theme.spacingNormal
        Symbol {
            name: "exclamationmark.triangle"
            color: Theme.coralText
            textStyle: "headline"
        }
        StyledText {
            Layout.fillWidth: true
            text: Texts.plain("backup.massDeletion.title")
            textStyle: "headline"
            color: Theme.coralText
            wrapMode: Text.WordWrap
        }
    }
    StyledText {
        Layout.fillWidth: true
        text: question.tab.massDeletionMessage
        wrapMode: Text.WordWrap
    }
    RowLayout {
        enabled: !question.tab.isAnswering
        Item { Layout.fillWidth: true }
        ActionButton {
            objectName: "send"
            answerRole: "destructive"
            text: Texts.plain("backup.massDeletion.send")
            onClicked: question.tab.answer(true)
        }
        ActionButton {
            objectName: "putBack"
            answerRole: "default"
            text: Texts.plain("backup.massDeletion.putBack")
            onClicked: question.tab.answer(false)
        }
    }
}
