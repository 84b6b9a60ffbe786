import QtQuick
import QtQuick.Controls
import Sorrelby

// The search field of the to-do, contacts and news screens, at the trailing end of the
// content's tool bar: its text is the model's search, both ways, and Ctrl+F puts the
// focus in it. On other screens it is hidden and the shortcut does nothing.
StyledTextField {
    id: field

    property var model: AppModel
    readonly property bool searchable: model !== null
        && (model.screen === UiState.Todo || model.screen === UiState.Contacts || model.screen === UiState.News)

    visible: searchable
    implicitWidth: Math.round(Theme.scaled(220))
    placeholderText: Texts.plain("search.prompt")
    font: Theme.font("body")
    leftPadding: Math.round(Theme.scaled(Theme.spacingNormal)) + glass.width + Math.round(Theme.scaled(Theme.spacingSmall))
    rightPadding: Math.round(Theme.scaled(Theme.spacingSmall)) + (clear.visible ? clear.width + Math.round(Theme.scaled(Theme.spacingTight)) : 0)
    text: model ? model.search : ""
    selectByMouse: true
    Accessible.name: Texts.plain("search.prompt")

    onTextEdited: {
        if (model)
            model.search = text
    }

    Symbol {
        id: glass
        anchors.left: parent.left
        anchors.leftMargin: Math.round(Theme.scaled(Theme.spacingNormal))
        anchors.verticalCenter: parent.verticalCenter
        name: "magnifyingglass"
        textStyle: "callout"
        color: Theme.secondaryLabel
    }

    AbstractButton {
        id: clear
        objectName: "searchClear"
        anchors.right: parent.right
        anchors.rightMargin: Math.round(Theme.scaled(Theme.spacingTight))
        anchors.verticalCenter: parent.verticalCenter
        visible: field.text !== ""
        implicitWidth: Math.round(Theme.scaled(22))
        implicitHeight: implicitWidth
        focusPolicy: Qt.NoFocus
        Accessible.name: Texts.plain("search.clear")
        contentItem: Item {
            Symbol {
                anchors.centerIn: parent
                name: "xmark"
                textStyle: "caption1"
                color: Theme.secondaryLabel
            }
        }
        onClicked: {
            if (field.model)
                field.model.search = ""
            field.forceActiveFocus()
        }
    }

    Shortcut {
        sequences: [StandardKey.Find]
        enabled: field.searchable
        onActivated: {
            field.forceActiveFocus()
            field.selectAll()
        }
    }
}
