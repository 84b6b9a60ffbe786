import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The categories sheet: every category with its colour and name, the user's own with a
// trash button, and a button that adds one. Done writes the whole list back in one
// undoable step, Cancel (or Escape) drops every change. It draws its TypesSheetState
// and goes by itself once its sheet is no longer asked for.
SheetFrame {
    id: sheet

    required property TypesSheetState state

    sheetWidth: 460 - 2 * 24
    padding: Theme.spacingPage

    onOpened: state.load()
    onClosed: {
        // Gone another way than Done or Cancel: nothing is written.
        if (TypesSheetRequests.sheet !== TypesSheetRequests.NoTypesSheet)
            state.cancel()
    }

    Connections {
        target: TypesSheetRequests
        function onSheetChanged() {
            if (TypesSheetRequests.sheet === TypesSheetRequests.NoTypesSheet)
                sheet.close()
        }
    }

    // Brings the draft's row into the scrolled list's view.
    function reveal(item) {
        const flick = scroller.contentItem
        const top = item.mapToItem(list, 0, 0).y
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top - 4)
        else if (top + item.height > flick.contentY + scroller.height)
            flick.contentY = Math.min(Math.max(0, flick.contentHeight - scroller.height),
                                      top + item.height - scroller.height + 4)
    }

    ColumnLayout {
        implicitWidth: sheet.sheetWidth
        width: parent ? parent.width : implicitWidth
        spacing: Theme.spacingInset

        Text {
            Layout.fillWidth: true
            text: Texts.plain("types.title")
            font: Theme.titleFont(20, "title2")
            color: Theme.label
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        ScrollView {
            id: scroller
            objectName: "typesList"
            Layout.fillWidth: true
            Layout.preferredHeight: Math.min(list.implicitHeight, 360)
            contentWidth: availableWidth
            ScrollBar.horizontal.policy: ScrollBar.AlwaysOff
            ScrollBar.vertical.policy: list.implicitHeight > 360 ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded

            Column {
                id: list
                // Clear of the scroll bar, which lies over the list.
                width: scroller.availableWidth - scroller.ScrollBar.vertical.width - 4
                spacing: Theme.spacingNormal
                topPadding: Theme.spacingHairline
                bottomPadding: Theme.spacingHairline

                StyledText {
                    width: parent.width
                    bottomPadding: Theme.spacingSmall
                    text: Texts.plain("types.intro")
                    color: Theme.secondaryLabel
                    wrapMode: Text.WordWrap
                }

                Repeater {
                    model: sheet.state.drafts
                    delegate: RowLayout {
                        id: row
                        required property string draftId
                        required property string label
                        required property string colorKey
                        required property bool isOriginal
                        required property string placeholder

                        objectName: "typesRow." + draftId
                        width: list.width
                        spacing: Theme.spacingRelaxed

                        function takeFocus() {
                            if (sheet.state.focused !== draftId)
                                return
                            field.forceActiveFocus()
                            sheet.reveal(row)
                        }
                        Component.onCompleted: Qt.callLater(takeFocus)

                        Connections {
                            target: sheet.state
                            function onFocusedChanged() { row.takeFocus() }
                        }

                        PaletteButton {
                            Layout.alignment: Qt.AlignVCenter
                            selection: row.colorKey
                            onChosen: key => sheet.state.setColor(row.draftId, key)
                        }

                        StyledTextField {
                            id: field
                            objectName: "nameField"
                            Layout.fillWidth: true
                            text: row.label
                            placeholderText: row.placeholder
                            font: Theme.font("body")
                            selectByMouse: true
                            inputMethodHints: Qt.ImhNoPredictiveText
                            Accessible.name: Texts.plain("types.name")
                            onTextEdited: sheet.state.setLabel(row.draftId, text)
                            onActiveFocusChanged: {
                                if (activeFocus && sheet.state.focused !== row.draftId)
                                    sheet.state.focused = row.draftId
                            }
                        }

                        // Built-in categories keep the button's room, without the button.
                        StyledToolButton {
                            objectName: "deleteButton"
                            enabled: !row.isOriginal
                            opacity: row.isOriginal ? 0 : 1
                            flat: true
                            icon.source: "image://icon/trash?color=" + encodeURIComponent(Theme.secondaryLabel.toString())
                            icon.color: "transparent"
                            Accessible.name: Texts.plain("types.delete")
                            Accessible.ignored: row.isOriginal
                            ToolTip.visible: hovered && !row.isOriginal
                            ToolTip.text: Texts.plain("types.deleteHelp")
                            ToolTip.delay: 600
                            onClicked: sheet.state.removeDraft(row.draftId)
                        }
                    }
                }

                StyledButton {
                    objectName: "addButton"
                    topPadding: 6 + 4
                    flat: true
                    text: Texts.plain("types.add")
                    font: Theme.font("body")
                    icon.source: "image://icon/plus?color=" + encodeURIComponent(Theme.petrol.toString())
                    icon.color: "transparent"
                    Accessible.name: text
                    onClicked: sheet.state.addDraft()
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingNormal
            Item { Layout.fillWidth: true }
            ActionButton {
                objectName: "cancelButton"
                answerRole: "cancel"
                text: Texts.plain("add.cancel")
                onClicked: sheet.state.cancel()
            }
            ActionButton {
                objectName: "doneButton"
                answerRole: "default"
                text: Texts.plain("types.done")
                onClicked: sheet.state.save()
            }
        }
    }
}
