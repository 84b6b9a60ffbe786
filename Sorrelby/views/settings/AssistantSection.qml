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
        columnSpacing: 12
        rowSpacing: 8

        StyledText { text: Texts.plain("assistant.server") }
        ComboBox {
            id: address
            objectName: "assistantServer"
            Layout.fillWidth: true
            editable: true
            model: section.settings.usualAddresses
            Accessible.name: Texts.plain("assistant.server")
            onAccepted: section.settings.save(editText, modelName.text)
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
        spacing: 12

        StyledText {
            objectName: "assistantStatus"
            Layout.fillWidth: true
            text: Texts.plain(section.settings.statusKey)
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }
        Button {
            visible: section.settings.hasKey
            text: Texts.plain("assistant.keyRemove")
            Accessible.name: text
            onClicked: section.settings.setKey("")
        }
        Button {
            text: Texts.plain("assistant.save")
            Accessible.name: text
            onClicked: {
                if (key.text !== "") { section.settings.setKey(key.text); key.text = "" }
                if (section.settings.save(address.editText, modelName.text)) section.reload()
            }
        }
    }
}
