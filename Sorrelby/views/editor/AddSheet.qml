import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// Where every new thing starts: 600 wide inside 24 points of padding, the picker
// (header, the typed-text field, the add button, the kind filters, the suggestions by
// kind, the no-match note, and the footer's cancel, which Escape presses) or, once a
// way in is chosen, the thing form. The picker keeps the suggestions in a scroll area
// of their own (400 high in the regular layout; at least the scaled 150 and all the
// height left in the compact one) when the sheet's height allows it, else the whole
// column scrolls. It tells its state when it comes and goes, and closing it clears
// the model's isAdding.
SheetFrame {
    id: sheet

    required property AddSheetState addSheet

    readonly property bool compact: addSheet.isCompact
    readonly property real gap: 14
    readonly property string mascotName: "mascot"
    // The height the window leaves the sheet.
    readonly property real room: Math.max(200, (parent ? parent.height : 800) - 40)

    sheetWidth: 600
    padding: Theme.spacingPage
    height: shownForm || compact ? Math.min(room, Math.max(implicitHeight, Math.round(Theme.scaled(640))))
                                     : Math.min(implicitHeight, room)

    onOpened: addSheet.appear()
    onClosed: {
        addSheet.disappear()
        if (AppModel && AppModel.isAdding)
            AppModel.isAdding = false
    }

    // The form in place of the picker. The picker's arrangement depends on its own
    // height (whether the suggestions scroll apart), so it keeps the size it had while
    // the form is up: the sheet's change of height for the form never rearranges the
    // hidden picker (a loop of layouts inside layouts), and going back gives it the
    // sheet's height once.
    property ThingFormState shownForm: null
    property bool pickerHeld: false
    function showForm() {
        if (addSheet.form) {
            pickerHeld = true
            shownForm = addSheet.form
        } else {
            shownForm = null
            pickerHeld = false
        }
    }

    Connections {
        target: sheet.addSheet
        function onClose() { sheet.close() }
        function onThingFormChanged() { sheet.showForm() }
    }
    Component.onCompleted: showForm()

    Item {
        id: body
        implicitWidth: sheet.sheetWidth
        implicitHeight: sheet.shownForm ? Math.round(Theme.scaled(640)) : picker.desiredHeight
        width: parent ? parent.width : implicitWidth
        height: parent ? parent.height : implicitHeight

        // The form, made again for each new form of the state.
        Repeater {
            model: sheet.shownForm ? [sheet.shownForm] : []
            ThingForm {
                required property var modelData
                form: modelData
                width: body.width
                height: body.height
                focus: true
            }
        }

        ColumnLayout {
            id: picker
            objectName: "addPicker"
            visible: !sheet.shownForm
            width: body.width
            spacing: sheet.gap

            Binding on height {
                when: !sheet.pickerHeld
                value: body.height
                restoreMode: Binding.RestoreNone
            }

            readonly property real listHeight: sheet.compact ? Math.round(Theme.scaled(150)) : 400
            // The fixed part of the main column: everything above the suggestions.
            readonly property real fixedHeight: header.implicitHeight + field.implicitHeight + addButton.implicitHeight
                                                + kindFilters.implicitHeight + 4 * sheet.gap
            // The height of the first arrangement: the main column with the suggestions' own area, and the footer.
            readonly property real desiredHeight: fixedHeight + listHeight + sheet.gap + footer.implicitHeight
            // The first arrangement fits: the suggestions scroll on their own.
            readonly property bool fits: desiredHeight <= height + 0.5

            ScrollView {
                id: outer
                objectName: "pickerScroll"
                Layout.fillWidth: true
                Layout.fillHeight: true
                Layout.leftMargin: picker.fits ? 0 : -24
                Layout.rightMargin: picker.fits ? 0 : -24
                contentWidth: availableWidth
                ScrollBar.vertical.policy: picker.fits ? ScrollBar.AlwaysOff : ScrollBar.AsNeeded
                ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

                ColumnLayout {
                    id: mainColumn
                    x: picker.fits ? 0 : 24
                    width: outer.availableWidth - (picker.fits ? 0 : 48)
                    height: picker.fits ? outer.availableHeight : implicitHeight
                    spacing: sheet.gap

                    RowLayout {
                        id: header
                        Layout.fillWidth: true
                        spacing: Theme.spacingInset
                        Illustration {
                            name: sheet.mascotName
                            readonly property real side: Math.round(Theme.scaled(104) * (sheet.compact ? 0.6 : 1))
                            Layout.preferredWidth: side
                            Layout.preferredHeight: side
                        }
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingTight
                            Text {
                                readonly property font base: Theme.titleFont(20, "title2")
                                Layout.fillWidth: true
                                text: Texts.plain("add.title")
                                textFormat: Text.PlainText
                                color: Theme.label
                                wrapMode: Text.WordWrap
                                font.family: base.family
                                font.pixelSize: base.pixelSize
                                font.weight: Font.ExtraBold
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            StyledText {
                                Layout.fillWidth: true
                                // Only a sheet that can read a sentence invites one.
                                objectName: "addIntro"
                                text: Texts.plain(sheet.addSheet.canAssist ? "add.introAssist" : "add.intro")
                                color: Theme.secondaryLabel
                                wrapMode: Text.WordWrap
                            }
                            // The note wraps within the column's width.
                            Item {
                                Layout.fillWidth: true
                                implicitHeight: note.implicitHeight
                                MarginNote {
                                    id: note
                                    width: parent.width
                                    text: Texts.plain("add.note")
                                }
                            }
                        }
                    }

                    StyledTextField {
                        id: field
                        objectName: "queryField"
                        Layout.fillWidth: true
                        text: sheet.addSheet.query
                        placeholderText: sheet.addSheet.fieldPrompt
                        font: Theme.font("body")
                        selectByMouse: true
                        Accessible.name: sheet.addSheet.fieldPrompt
                        onTextEdited: sheet.addSheet.query = text
                        onAccepted: sheet.addSheet.submitTyped()
                        onActiveFocusChanged: {
                            if (activeFocus !== sheet.addSheet.isSearching)
                                sheet.addSheet.isSearching = activeFocus
                        }
                        Connections {
                            target: sheet.addSheet
                            function onChanged() {
                                if (sheet.addSheet.isSearching && !field.activeFocus && field.visible)
                                    field.forceActiveFocus()
                            }
                        }
                    }

                    StyledButton {
                        id: addButton
                        objectName: "addButton"
                        Layout.fillWidth: true
                        padding: Math.round(Theme.scaled(Theme.spacingRelaxed))
                        text: sheet.addSheet.addButton
                        Accessible.name: text
                        onClicked: sheet.addSheet.submit()
                        contentItem: RowLayout {
                            spacing: Theme.spacingNormal
                            BusyIndicator {
                                visible: sheet.addSheet.isReading
                                running: visible
                                Layout.preferredWidth: Math.round(Theme.scaled(16))
                                Layout.preferredHeight: Math.round(Theme.scaled(16))
                            }
                            Symbol {
                                visible: !sheet.addSheet.isReading
                                name: "plus.circle.fill"
                                textStyle: "title3"
                                color: Theme.petrol
                            }
                            Text {
                                Layout.fillWidth: true
                                text: addButton.text
                                font: Theme.font("body", Font.Medium)
                                color: Theme.petrol
                                textFormat: Text.PlainText
                                wrapMode: sheet.addSheet.addsTyped || sheet.addSheet.isReading ? Text.NoWrap : Text.WordWrap
                                elide: sheet.addSheet.addsTyped || sheet.addSheet.isReading ? Text.ElideRight : Text.ElideNone
                                maximumLineCount: sheet.addSheet.addsTyped || sheet.addSheet.isReading ? 1 : 100
                            }
                        }
                        background: Rectangle {
                            radius: Math.round(Theme.scaled(Theme.controlRadius))
                            color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, addButton.down ? 0.24 : addButton.hovered ? 0.17 : 0.12)
                            border.width: addButton.visualFocus ? 2 : 0
                            border.color: Theme.petrol
                        }
                    }

                    KindFilters {
                        id: kindFilters
                        objectName: "kindFilters"
                        addSheet: sheet.addSheet
                    }

                    ScrollView {
                        id: list
                        objectName: "suggestionList"
                        Layout.fillWidth: true
                        Layout.fillHeight: picker.fits && sheet.compact
                        Layout.minimumHeight: picker.fits && sheet.compact ? picker.listHeight : 0
                        Layout.preferredHeight: picker.fits ? picker.listHeight : listContent.implicitHeight + 4
                        Layout.maximumHeight: picker.fits && !sheet.compact ? picker.listHeight : Number.POSITIVE_INFINITY
                        contentWidth: availableWidth
                        // The tiles' column and the 2 points above and below it: the last
                        // row's ring and margin scroll into view too.
                        contentHeight: listContent.implicitHeight + 4
                        clip: true
                        ScrollBar.horizontal.policy: ScrollBar.AlwaysOff

                        // Scrolls the least that shows the whole of `item` (a tile), with a margin.
                        function reveal(item) {
                            const flick = list.contentItem
                            if (!flick || flick.contentY === undefined)
                                return
                            const top = item.mapToItem(listContent, 0, 0).y + listContent.y - 4
                            const bottom = top + item.height + 8
                            const most = Math.max(0, flick.contentHeight - flick.height)
                            if (top < flick.contentY)
                                flick.contentY = Math.max(0, top)
                            else if (bottom > flick.contentY + flick.height)
                                flick.contentY = Math.min(most, bottom - flick.height)
                        }

                        ColumnLayout {
                            id: listContent
                            width: list.availableWidth
                            y: 2
                            spacing: sheet.gap

                            Repeater {
                                model: sheet.addSheet.groups
                                ColumnLayout {
                                    id: group
                                    required property var modelData
                                    objectName: "group-" + modelData.category
                                    Layout.fillWidth: true
                                    spacing: Theme.spacingSmall

                                    RowLayout {
                                        spacing: Theme.spacingTight
                                        Accessible.role: Accessible.Heading
                                        Accessible.name: group.modelData.name
                                        Symbol { name: group.modelData.symbol; textStyle: "caption"; color: Theme.secondaryLabel }
                                        StyledText {
                                            text: group.modelData.name
                                            textStyle: "caption"
                                            weight: Font.DemiBold
                                            color: Theme.secondaryLabel
                                            Accessible.ignored: true
                                        }
                                    }
                                    GridLayout {
                                        Layout.fillWidth: true
                                        columnSpacing: Theme.spacingNormal
                                        rowSpacing: Theme.spacingNormal
                                        columns: Math.max(1, Math.floor((listContent.width + 8) / (Math.round(Theme.scaled(160)) + 8)))
                                        Repeater {
                                            model: group.modelData.tiles
                                            Button {
                                                id: tile
                                                required property var modelData
                                                objectName: "tile-" + modelData.id
                                                Layout.fillWidth: true
                                                Layout.preferredWidth: Math.round(Theme.scaled(160))
                                                Layout.fillHeight: true
                                                padding: 0
                                                flat: true
                                                text: modelData.title
                                                Accessible.name: modelData.title
                                                background: null
                                                contentItem: SuggestionLabel {
                                                    symbol: tile.modelData.symbol
                                                    title: tile.modelData.title
                                                    colorName: tile.modelData.colorName
                                                    image: tile.modelData.image
                                                    keyboardFocus: tile.visualFocus
                                                    opacity: tile.down ? 0.7 : 1
                                                }
                                                onClicked: sheet.addSheet.choose(modelData.id)
                                                // Return chooses it, as Space does.
                                                Keys.onReturnPressed: clicked()
                                                Keys.onEnterPressed: clicked()
                                                // A tile reached by the keyboard scrolls into view.
                                                onActiveFocusChanged: if (activeFocus) list.reveal(tile)
                                            }
                                        }
                                    }
                                }
                            }

                            StyledText {
                                objectName: "noMatchNote"
                                visible: text !== ""
                                Layout.fillWidth: true
                                text: sheet.addSheet.noMatchNote
                                color: Theme.secondaryLabel
                                wrapMode: Text.WordWrap
                            }
                        }
                    }
                }
            }

            RowLayout {
                id: footer
                Layout.fillWidth: true
                Item { Layout.fillWidth: true }
                ActionButton {
                    objectName: "cancelButton"
                    answerRole: "cancel"
                    text: Texts.plain("add.cancel")
                    onClicked: sheet.addSheet.cancel()
                }
            }
        }
    }
}
