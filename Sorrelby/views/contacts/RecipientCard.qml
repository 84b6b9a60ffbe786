import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// One contact's or group's card: its badge, name, detail line and tags, the edit and
// add buttons, then its first three things and the count of the rest. A click chooses
// the card, a double click, the pencil or the context menu open it; the screen says
// what choosing and opening mean.
Rectangle {
    id: card

    // The row of a RecipientCardsModel, read by the delegate that makes the card.
    required property var cards
    required property int index
    required property string key
    required property string name
    required property string symbol
    required property string detail
    required property var tags
    required property bool chosen
    required property string addTooltip
    required property var things
    required property string moreLine
    required property string emptyLine

    // For the keyboard walk: the card's recipient.
    readonly property string walkId: key
    readonly property real badgeSize: Math.round(Theme.scaled(34))
    property var choose: null
    property var open: null

    objectName: "card." + key
    implicitHeight: content.implicitHeight + 2 * Theme.spacingInset
    radius: Theme.radiusPanel
    color: Theme.paper
    border.width: chosen ? 2 : 1
    border.color: chosen ? Theme.petrol : Theme.separator

    Accessible.role: Accessible.ListItem
    Accessible.name: name
    Accessible.selectable: true
    Accessible.selected: chosen

    ItemClicks {
        choose: () => { if (typeof card.choose === "function") card.choose() }
        open: () => { if (typeof card.open === "function") card.open() }
    }
    TapHandler {
        acceptedButtons: Qt.RightButton
        onTapped: menu.popup()
    }
    Menu {
        id: menu
        MenuItem {
            text: Texts.plain("edit.menu")
            onTriggered: if (typeof card.open === "function") card.open()
        }
    }

    ColumnLayout {
        id: content
        anchors.fill: parent
        anchors.margins: Theme.spacingInset
        spacing: Theme.spacingRelaxed

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingLarge

            Rectangle {
                Layout.alignment: Qt.AlignTop
                implicitWidth: card.badgeSize
                implicitHeight: card.badgeSize
                radius: width / 2
                color: Theme.petrol
                Accessible.ignored: true
                Symbol {
                    anchors.centerIn: parent
                    name: card.symbol
                    color: Theme.onColor
                }
            }

            ColumnLayout {
                Layout.alignment: Qt.AlignTop
                Layout.fillWidth: true
                spacing: 3
                StyledText {
                    Layout.fillWidth: true
                    text: card.name
                    textStyle: "headline"
                    wrapMode: Text.WordWrap
                }
                StyledText {
                    Layout.fillWidth: true
                    visible: card.detail !== ""
                    text: card.detail
                    textStyle: "callout"
                    color: Theme.secondaryLabel
                    wrapMode: Text.WordWrap
                }
                FlowLayout {
                    Layout.fillWidth: true
                    visible: card.tags.length > 0
                    spacing: Theme.spacingSmall
                    Repeater {
                        model: card.tags
                        Rectangle {
                            required property string modelData
                            implicitWidth: chip.implicitWidth + 14
                            implicitHeight: chip.implicitHeight + 2
                            radius: height / 2
                            color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, 0.12)
                            StyledText {
                                id: chip
                                anchors.centerIn: parent
                                text: parent.modelData
                                textStyle: "caption"
                            }
                        }
                    }
                }
            }

            RowLayout {
                Layout.alignment: Qt.AlignVCenter
                Layout.leftMargin: Theme.spacingNormal
                spacing: Theme.spacingNormal
                StyledButton {
                    objectName: "editButton"
                    text: Texts.plain("edit.menu")
                    font: Theme.font("body")
                    icon.source: "image://icon/pencil?color=" + encodeURIComponent(Theme.label.toString())
                    icon.color: "transparent"
                    Accessible.name: text
                    onClicked: if (typeof card.open === "function") card.open()
                }
                StyledButton {
                    objectName: "addThingButton"
                    text: Texts.plain("contacts.addThing")
                    font: Theme.font("body")
                    icon.source: "image://icon/plus?color=" + encodeURIComponent(Theme.label.toString())
                    icon.color: "transparent"
                    Accessible.name: card.addTooltip
                    ToolTip.visible: hovered
                    ToolTip.text: card.addTooltip
                    ToolTip.delay: 600
                    onClicked: card.cards.addThing(card.index)
                }
            }
        }

        ColumnLayout {
            Layout.fillWidth: true
            Layout.leftMargin: card.badgeSize + 12
            spacing: Theme.spacingSmall

            StyledText {
                visible: card.emptyLine !== ""
                text: card.emptyLine
                textStyle: "callout"
                color: Theme.secondaryLabel
            }
            Repeater {
                model: card.things
                AbstractButton {
                    id: row
                    required property var modelData
                    objectName: "thing." + modelData.trackerId
                    Layout.fillWidth: true
                    implicitHeight: line.implicitHeight
                    Accessible.name: title.text + ", " + modelData.status
                    onClicked: card.cards.openThing(modelData.trackerId)
                    contentItem: RowLayout {
                        id: line
                        spacing: Theme.spacingNormal
                        Item {
                            implicitWidth: 18
                            implicitHeight: mark.height
                            Symbol {
                                id: mark
                                anchors.centerIn: parent
                                name: row.modelData.categorySymbol
                                textStyle: "callout"
                                color: Theme.categoryColor(row.modelData.categoryColorKey)
                                accessibleName: row.modelData.categoryName
                            }
                        }
                        ThingTitle {
                            id: title
                            trackerId: row.modelData.trackerId
                            font: Theme.font("callout")
                            wrapMode: Text.NoWrap
                            elide: Text.ElideRight
                            // The title takes the room the status leaves; both give way only when short of it.
                            Layout.fillWidth: true
                            Layout.minimumWidth: Math.min(implicitWidth, Math.round(Theme.scaled(80)))
                        }
                        StyledText {
                            text: row.modelData.status
                            textStyle: "callout"
                            color: row.modelData.isLate ? Theme.coralText : Theme.secondaryLabel
                            elide: Text.ElideRight
                            maximumLineCount: 1
                            Layout.preferredWidth: implicitWidth
                            Layout.minimumWidth: Math.min(implicitWidth, Math.round(Theme.scaled(60)))
                        }
                    }
                    background: Item {}
                }
            }
            StyledText {
                visible: card.moreLine !== ""
                text: card.moreLine
                textStyle: "callout"
                color: Theme.secondaryLabel
            }
        }
    }
}
