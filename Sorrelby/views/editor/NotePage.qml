import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The note: its question, an editor exactly the scaled 72 points tall that scrolls
// inside and where Return adds a line, then "add.notePlaceholder" and "add.noteHelp".
QuestionBlock {
    id: page

    step: ThingFormState.Note

    ScrollView {
        id: frame
        objectName: "noteFrame"
        Layout.fillWidth: true
        Layout.preferredHeight: Math.round(Theme.scaled(72))
        Layout.maximumHeight: Math.round(Theme.scaled(72))
        clip: true
        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

        TextArea {
            id: editor
            objectName: "noteEditor"
            text: page.form.noteText
            font: Theme.font("body")
            wrapMode: TextEdit.Wrap
            selectByMouse: true
            topPadding: Theme.spacingSmall
            bottomPadding: Theme.spacingSmall
            leftPadding: Math.round(Theme.scaled(Theme.spacingSmall))
            rightPadding: Math.round(Theme.scaled(Theme.spacingSmall))
            color: Theme.label
            Accessible.name: Texts.plain("add.noteQuestion")
            onTextChanged: {
                if (text !== page.form.noteText)
                    page.form.noteText = text
            }
            background: null
            // Tab and Shift+Tab walk on, as in every other field: a tab character in a note
            // is never wanted, and the keyboard could not leave the note.
            Keys.onTabPressed: (event) => editor.walk(event, true)
            Keys.onBacktabPressed: (event) => editor.walk(event, false)
            function walk(event, forward) {
                event.accepted = true
                let next = editor.nextItemInFocusChain(forward)
                for (let i = 0; next && next !== editor && i < 50; ++i) {
                    next.forceActiveFocus(forward ? Qt.TabFocusReason : Qt.BacktabFocusReason)
                    if (next.activeFocus)
                        return
                    next = next.nextItemInFocusChain(forward)
                }
            }
            FocusFollower { form: page.form; field: ThingFormState.NoteFocus; target: editor }
        }

        background: Rectangle {
            radius: Theme.radiusMedium
            color: Theme.textBackground
            border.width: Theme.strokeHairline
            border.color: editor.activeFocus ? Theme.petrol : Theme.separator
        }
    }

    StyledText {
        Layout.fillWidth: true
        text: Texts.plain("add.notePlaceholder")
        textStyle: "callout"
        color: Theme.secondaryLabel
        wrapMode: Text.WordWrap
    }
    StyledText {
        Layout.fillWidth: true
        text: Texts.plain("add.noteHelp")
        textStyle: "callout"
        color: Theme.secondaryLabel
        wrapMode: Text.WordWrap
    }
}
