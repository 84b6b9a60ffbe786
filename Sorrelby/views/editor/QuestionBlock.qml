import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// A question of the thing form: its heading (title2 bold in the compact layout,
// headline otherwise), with the warning mark inline at the end of its last line while
// the answer below is the assistant's guess; then the answer, the block's children.
ColumnLayout {
    id: block

    required property ThingFormState form
    // The step whose question this is (a ThingFormState.FormStep).
    required property int step

    default property alias answer: answerColumn.data
    readonly property bool guessed: form.guessed[step] === true
    readonly property string question: form.questions[step] || ""

    Layout.fillWidth: true
    spacing: form.isCompact ? Math.round(Theme.scaled(Theme.spacingLarge)) : Math.round(Theme.scaled(Theme.spacingSmall))

    Text {
        id: heading
        objectName: "question-" + block.form.stepName(block.step)
        Layout.fillWidth: true
        // The mark follows the answer: guessed is read again at every change of the form.
        text: block.guessed ? block.form.questionStyled(block.step, Theme.isDark) : block.question
        textFormat: block.guessed ? Text.StyledText : Text.PlainText
        font: block.form.isCompact ? Theme.font("title2", Font.Bold) : Theme.font("headline")
        color: Theme.label
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.Heading
        Accessible.name: block.question
        Accessible.description: block.guessed ? Texts.plain("add.assistGuess") : ""

        HoverHandler { id: hover; enabled: block.guessed }
        ToolTip.visible: hover.hovered && block.guessed
        ToolTip.text: Texts.plain("add.assistGuess")
    }

    ColumnLayout {
        id: answerColumn
        Layout.fillWidth: true
        spacing: Math.round(Theme.scaled(Theme.spacingSmall))
    }
}
