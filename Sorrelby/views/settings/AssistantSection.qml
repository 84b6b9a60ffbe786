import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The assistant's section of the general tab: the address of a language-model server
// on this computer (the two usual ones offered), the model to ask for and an optional
// key; the state of the assistant under them. The fields start from what is stored
// each time the section is shown; "Use this server" checks and stores them.
SettingsSection {
    id: section

    readonly property AssistantSettings settings: AssistantSettings { model: AppModel }

    function reload() {
        address.editText = settings.address
        modelName.text = settings.modelName
        key.text = ""
    }

    header: Texts.plain("assistant.title")
    footer: Texts.plain("assistant.help")
    Component.onCompleted: reload()
    onVisibleChanged: if (visible) reload()

    GridLayout {
        Layout.fillWidth: true
        columns: 2
        columnSpacing: Theme.spacingLarge
        rowSpacing: Theme.spacingNormal

        StyledText { text: Texts.plain("assistant.server") }
        // Editable: the address typed, or one of the usual ones picked; in the look of
        // the program's other fields and pickers.
        ComboBox {
            id: address
            objectName: "assistantServer"
            Layout.fillWidth: true
            editable: true
            model: section.settings.usualAddresses
            font: Theme.font("body")
            leftPadding: Theme.controlPadding
            rightPadding: Theme.controlPadding + addressMark.width + 4
            Accessible.name: Texts.plain("assistant.server")
            onAccepted: section.settings.save(editText, modelName.text)
            contentItem: TextInput {
                text: address.editText
                font: address.font
                color: Theme.label
                selectionColor: Theme.accentFill
                selectedTextColor: Theme.onAccentFill
                verticalAlignment: TextInput.AlignVCenter
                clip: true
                selectByMouse: true
                inputMethodHints: Qt.ImhUrlCharactersOnly | Qt.ImhNoAutoUppercase
            }
            indicator: Symbol {
                id: addressMark
                x: address.width - width - Theme.controlPadding
                y: (address.height - height) / 2
                name: "chevron.down"
                textStyle: "caption"
                color: Theme.secondaryLabel
            }
            background: ControlFrame { control: address }
            popup.background: Rectangle {
                radius: Theme.controlRadius
                color: Theme.textBackground
                border.width: Theme.strokeHairline
                border.color: Theme.separator
            }
            delegate: ItemDelegate {
                id: usual
                required property var modelData
                required property int index
                width: address.popup.width
                highlighted: address.highlightedIndex === index
                contentItem: StyledText {
                    text: usual.modelData
                    elide: Text.ElideRight
                    color: usual.highlighted ? Theme.onAccentFill : Theme.label
                }
                Accessible.name: modelData
            }
        }

        StyledText { text: Texts.plain("assistant.model") }
        WizardField {
            id: modelName
            objectName: "assistantModel"
            placeholder: Texts.plain("assistant.modelPlaceholder")
            onSubmitted: section.settings.save(address.editText, text)
        }

        StyledText { text: Texts.plain("assistant.key") }
        WizardField {
            id: key
            objectName: "assistantKey"
            enabled: section.settings.address !== ""
            echoMode: TextInput.Password
            placeholder: Texts.plain(section.settings.hasKey ? "assistant.keyStored" : "assistant.keyNone")
            onSubmitted: { section.settings.setKey(text); text = "" }
        }
    }

    StyledText {
        objectName: "assistantProblem"
        Layout.fillWidth: true
        visible: section.settings.problemKey !== ""
        text: visible ? Texts.plain(section.settings.problemKey) : ""
        color: Theme.coralText
        wrapMode: Text.WordWrap
    }

    RowLayout {
        Layout.fillWidth: true
        spacing: Theme.spacingLarge

        StyledText {
            objectName: "assistantStatus"
            Layout.fillWidth: true
            text: Texts.plain(section.settings.statusKey)
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }
        StyledButton {
            visible: section.settings.hasKey
            text: Texts.plain("assistant.keyRemove")
            Accessible.name: text
            onClicked: section.settings.setKey("")
        }
        StyledButton {
            objectName: "assistantSave"
            text: Texts.plain("assistant.save")
            Accessible.name: text
            onClicked: {
                if (key.text !== "") { section.settings.setKey(key.text); key.text = "" }
                if (section.settings.save(address.editText, modelName.text)) section.reload()
            }
        }
    }
}
