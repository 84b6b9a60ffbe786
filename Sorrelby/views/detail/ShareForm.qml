import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// Sharing a thing by a link: the links it already has (copy, stop), what sharing shows
// of it, the user's name and the recipient, then the ready view with the message to
// send or copy. Failures show under it. The form's state is made afresh for each showing.
ColumnLayout {
    id: form

    required property string trackerId
    // Made with the form; tests may hand their own.
    property ShareFormState shareState: DetailStates.share(trackerId)

    signal closeRequested()

    spacing: Math.round(Theme.scaled(Theme.spacingLarge))

    Component.onCompleted: if (shareState) shareState.appear()
    onVisibleChanged: if (visible && shareState) shareState.appear()

    Connections {
        target: form.shareState
        function onClosed() { form.closeRequested() }
    }

    // ---- Preparing ----
    ColumnLayout {
        objectName: "preparing"
        visible: form.shareState && !form.shareState.isReady
        Layout.fillWidth: true
        spacing: Math.round(Theme.scaled(Theme.spacingLarge))

        StyledText {
            Layout.fillWidth: true
            text: Texts.plain("share.intro")
            textStyle: "headline"
            wrapMode: Text.WordWrap
        }

        ColumnLayout {
            visible: form.shareState && form.shareState.links.length > 0
            Layout.fillWidth: true
            spacing: Math.round(Theme.scaled(Theme.spacingSmall))
            StyledText {
                text: Texts.plain("share.with")
                textStyle: "subheadline"
                weight: Font.DemiBold
            }
            Repeater {
                model: form.shareState ? form.shareState.links : []
                delegate: RowLayout {
                    required property var modelData
                    objectName: "link-" + modelData.id
                    Layout.fillWidth: true
                    spacing: Math.round(Theme.scaled(Theme.spacingNormal))
                    StyledText {
                        Layout.fillWidth: true
                        text: modelData.recipient
                        elide: Text.ElideRight
                    }
                    ActionButton {
                        text: Texts.plain("share.copyLink")
                        onClicked: form.shareState.copyLink(modelData.id)
                    }
                    ActionButton {
                        objectName: "stop"
                        text: Texts.plain("share.stop")
                        enabled: !modelData.isStopping
                        onClicked: {
                            form.shareState.askStop(modelData.id)
                            stopQuestion.open()
                        }
                    }
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            spacing: Math.round(Theme.scaled(Theme.spacingSmall))
            Repeater {
                model: ["share.privacy", "share.visible", "share.reminders"]
                delegate: StyledText {
                    required property string modelData
                    Layout.fillWidth: true
                    text: Texts.plain(modelData)
                    textStyle: "callout"
                    color: Theme.secondaryLabel
                    wrapMode: Text.WordWrap
                }
            }
        }

        GridLayout {
            Layout.fillWidth: true
            columns: 2
            columnSpacing: Math.round(Theme.scaled(Theme.spacingLarge))
            rowSpacing: Math.round(Theme.scaled(Theme.spacingRelaxed))

            StyledText { text: Texts.plain("share.yourName"); color: Theme.secondaryLabel }
            StyledTextField {
                objectName: "shareName"
                Layout.fillWidth: true
                text: form.shareState ? form.shareState.name : ""
                placeholderText: Texts.plain("share.yourNameHelp")
                font: Theme.font("body")
                selectByMouse: true
                Accessible.name: Texts.plain("share.yourName")
                onTextEdited: form.shareState.name = text
            }

            StyledText { text: Texts.plain("share.recipient"); color: Theme.secondaryLabel }
            StyledTextField {
                objectName: "shareRecipient"
                Layout.fillWidth: true
                text: form.shareState ? form.shareState.recipient : ""
                placeholderText: Texts.plain("share.recipientPrompt")
                font: Theme.font("body")
                selectByMouse: true
                Accessible.name: Texts.plain("share.recipient")
                onTextEdited: form.shareState.recipient = text
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Math.round(Theme.scaled(Theme.spacingNormal))
            Item { Layout.fillWidth: true }
            ActionButton {
                text: Texts.plain("book.cancel")
                answerRole: "cancel"
                onClicked: form.shareState.close()
            }
            ActionButton {
                objectName: "prepare"
                text: Texts.plain("share.prepare")
                answerRole: "default"
                enabled: form.shareState && form.shareState.canPrepare
                onClicked: form.shareState.prepare()
            }
        }
    }

    // ---- The link is ready ----
    ColumnLayout {
        objectName: "ready"
        visible: form.shareState && form.shareState.isReady
        Layout.fillWidth: true
        spacing: Math.round(Theme.scaled(Theme.spacingLarge))

        StyledText {
            Layout.fillWidth: true
            text: Texts.plain("share.ready")
            textStyle: "headline"
            wrapMode: Text.WordWrap
        }

        Rectangle {
            Layout.fillWidth: true
            implicitHeight: message.implicitHeight + 2 * Math.round(Theme.scaled(Theme.spacingLarge))
            radius: Math.round(Theme.scaled(Theme.radiusBox))
            color: Theme.cream
            TextEdit {
                id: message
                objectName: "message"
                anchors.fill: parent
                anchors.margins: Math.round(Theme.scaled(Theme.spacingLarge))
                text: form.shareState ? form.shareState.message : ""
                textFormat: TextEdit.PlainText
                readOnly: true
                selectByMouse: true
                wrapMode: TextEdit.Wrap
                font: Theme.font("body")
                color: Theme.label
                Accessible.role: Accessible.StaticText
                Accessible.name: text
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Math.round(Theme.scaled(Theme.spacingNormal))
            ActionButton {
                objectName: "send"
                visible: form.shareState && form.shareState.canSend
                text: Texts.plain("share.send")
                onClicked: form.shareState.send()
            }
            ActionButton {
                objectName: "copy"
                text: Texts.plain("share.copy")
                onClicked: form.shareState.copyMessage()
            }
            StyledText {
                objectName: "copied"
                visible: form.shareState && form.shareState.copied
                text: Texts.plain("share.copied")
                color: Theme.secondaryLabel
            }
            Item { Layout.fillWidth: true }
            ActionButton {
                text: Texts.plain("action.close")
                answerRole: "default"
                onClicked: form.shareState.close()
            }
        }
    }

    StyledText {
        objectName: "failure"
        visible: text !== ""
        Layout.fillWidth: true
        text: form.shareState ? form.shareState.failure : ""
        color: Theme.coralText
        wrapMode: Text.WordWrap
    }

    Alert {
        id: stopQuestion
        objectName: "stopQuestion"
        title: form.shareState ? form.shareState.stopTitle : ""
        message: Texts.plain("share.stopMessage")
        buttons: [
            { text: Texts.plain("book.cancel"), role: "cancel" },
            { text: Texts.plain("share.stopAction"), role: "destructive" }
        ]
        onAnswered: (index) => {
            if (index === 1)
                form.shareState.confirmStop()
            else
                form.shareState.cancelStop()
        }
    }
}
