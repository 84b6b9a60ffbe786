import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// An existing thing in the compact layout: a stack whose root lists the header (badge,
// title, for whom, status, kind menu), a row per step with its answer (the season's
// row is not opened), the preview, the note's row, share and delete; a row opens its
// step's page. A page that goes, by its back button, a radio choice or the form
// closing, keeps its edits, once: the stack follows the form's path.
ColumnLayout {
    id: edit

    required property ThingFormState form

    objectName: "compactEditStack"
    spacing: Theme.spacingNormal

    RowLayout {
        Layout.fillWidth: true
        StyledToolButton {
            objectName: "pageBackButton"
            visible: edit.form.path.length > 0
            Layout.minimumWidth: Theme.hitTarget
            Layout.minimumHeight: Theme.hitTarget
            Accessible.name: Texts.plain("add.back")
            contentItem: Item {
                implicitWidth: backSymbol.width
                implicitHeight: backSymbol.height
                Symbol { id: backSymbol; anchors.verticalCenter: parent.verticalCenter; name: "chevron.left"; color: Theme.petrol }
            }
            onClicked: edit.form.popStep()
        }
        StyledText {
            Layout.fillWidth: true
            text: edit.form.summaries[ThingFormState.What]
            textStyle: "headline"
            elide: Text.ElideRight
            horizontalAlignment: Text.AlignHCenter
            Accessible.role: Accessible.Heading
        }
        ActionButton {
            objectName: "closeButton"
            text: Texts.plain("action.close")
            onClicked: edit.form.close()
        }
    }

    StackView {
        id: stack
        objectName: "editStack"
        Layout.fillWidth: true
        Layout.fillHeight: true
        Layout.preferredHeight: Math.max(root.implicitHeight, Math.round(Theme.scaled(300)))
        clip: true
        initialItem: root

        // The stack follows the form's path.
        function follow() {
            const path = edit.form.path
            while (stack.depth - 1 > path.length)
                stack.pop(StackView.Immediate)
            while (stack.depth - 1 < path.length)
                stack.push(stepPage, {step: path[stack.depth - 1]}, StackView.Immediate)
        }
    }

    Connections {
        target: edit.form
        function onFormChanged() { stack.follow() }
    }

    ScrollView {
        id: root
        // Content past the bottom shows its scroll bar, so that the user knows to scroll.
        ScrollBar.vertical.policy: contentHeight > availableHeight ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
        visible: StackView.status === StackView.Active
        contentWidth: availableWidth
        implicitHeight: rootList.implicitHeight

        ColumnLayout {
            id: rootList
            width: root.availableWidth
            spacing: Theme.spacingLarge

            ColumnLayout {
                objectName: "editHeader"
                Layout.fillWidth: true
                spacing: Theme.spacingSmall
                CategoryBadge {
                    Layout.alignment: Qt.AlignHCenter
                    category: edit.form.category
                    size: 56
                }
                ThingTitle {
                    Layout.fillWidth: true
                    trackerId: edit.form.trackerId
                    font: Theme.font("title2", Font.Bold)
                    horizontalAlignment: Text.AlignHCenter
                }
                StyledText {
                    visible: text !== ""
                    Layout.fillWidth: true
                    text: edit.form.forWhomLine
                    color: Theme.coralText
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
                StyledText {
                    objectName: "statusLine"
                    visible: text !== ""
                    Layout.fillWidth: true
                    text: edit.form.statusLine
                    color: edit.form.isStatusLate ? Theme.coralText : Theme.secondaryLabel
                    horizontalAlignment: Text.AlignHCenter
                    wrapMode: Text.WordWrap
                }
                KindMenu {
                    Layout.alignment: Qt.AlignHCenter
                    Layout.topMargin: Theme.spacingSmall
                    form: edit.form
                }
                TypesSheetHost {
                    category: edit.form.category
                    onCategoryChosen: (id) => edit.form.category = id
                }
            }

            Rectangle {
                Layout.fillWidth: true
                implicitHeight: rows.implicitHeight
                radius: Math.round(Theme.scaled(Theme.radiusBox))
                color: Theme.paper
                border.width: Theme.strokeHairline
                border.color: Theme.separator

                Column {
                    id: rows
                    width: parent.width
                    Repeater {
                        model: edit.form.steps.concat([ThingFormState.Note])
                        StepRow {
                            required property int modelData
                            required property int index
                            step: modelData
                            last: index === edit.form.steps.length
                        }
                    }
                }
            }

            StyledText {
                objectName: "editPreview"
                visible: text !== ""
                Layout.fillWidth: true
                text: edit.form.preview
                wrapMode: Text.WordWrap
            }

            RowLayout {
                Layout.fillWidth: true
                ActionButton {
                    objectName: "shareButton"
                    text: Texts.plain("share.menu")
                    onClicked: edit.form.openShare()
                }
                Item { Layout.fillWidth: true }
                ActionButton {
                    objectName: "deleteButton"
                    answerRole: "destructive"
                    text: Texts.plain("edit.delete")
                    onClicked: edit.form.confirmsDelete = true
                }
            }
        }
    }

    Component {
        id: stepPage
        ScrollView {
            id: pushed
            // Content past the bottom shows its scroll bar, so that the user knows to scroll.
            ScrollBar.vertical.policy: contentHeight > availableHeight ? ScrollBar.AlwaysOn : ScrollBar.AsNeeded
            property int step: ThingFormState.NoStep
            objectName: "stepPage-" + edit.form.stepName(step)
            contentWidth: availableWidth
            ColumnLayout {
                width: pushed.availableWidth - 2 * Theme.spacingWide
                x: Theme.spacingWide
                y: Theme.spacingWide
                StepContent {
                    form: edit.form
                    step: pushed.step
                }
                Item { implicitHeight: 20 }
            }
        }
    }

    // A step's row: its question over its answer; it opens the step's page.
    component StepRow: ItemDelegate {
        id: row
        property int step: ThingFormState.NoStep
        property bool last
        readonly property bool opens: !(step === ThingFormState.Date && edit.form.dateQuestion === ThingFormState.Season)
        objectName: "row-" + edit.form.stepName(step)
        width: rows.width
        enabled: true
        hoverEnabled: opens
        Accessible.name: question.text + ", " + answer.text
        contentItem: RowLayout {
            spacing: Theme.spacingNormal
            ColumnLayout {
                Layout.fillWidth: true
                spacing: Theme.spacingHairline
                StyledText {
                    id: question
                    Layout.fillWidth: true
                    text: edit.form.questions[row.step] || ""
                    textStyle: "subheadline"
                    color: Theme.secondaryLabel
                    wrapMode: Text.WordWrap
                }
                StyledText {
                    id: answer
                    Layout.fillWidth: true
                    text: edit.form.summaries[row.step] || ""
                    color: row.step === ThingFormState.Note && !edit.form.hasStoredNote ? Theme.secondaryLabel : Theme.label
                    maximumLineCount: 2
                    elide: Text.ElideRight
                    wrapMode: Text.WordWrap
                }
            }
            Symbol {
                visible: row.opens
                name: "chevron.right"
                color: Theme.tertiaryLabel
                textStyle: "callout"
            }
        }
        background: Rectangle {
            color: row.hovered ? Qt.rgba(0.5, 0.5, 0.5, 0.1) : "transparent"
            Rectangle {
                visible: !row.last
                anchors.bottom: parent.bottom
                x: Theme.spacingLarge
                width: parent.width - 2 * Theme.spacingLarge
                height: Theme.strokeHairline
                color: Theme.separator
            }
        }
        onClicked: {
            if (opens)
                edit.form.pushStep(step)
        }
    }
}
