import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The contacts screen: a header with the add buttons, a card per searched contact,
// then a card per searched group, or the no-result notice. A click chooses a card,
// the arrows walk the cards in that order, Return or a double click opens the chosen
// one's editor. The editors hang on the model's sheet fields.
FocusScope {
    id: view

    // Held here so that it lives as long as the screen shows.
    readonly property ContactsScreen screen: ContactsStates.screen()

    KeyboardWalk {
        id: walk
        objectName: "contactsWalk"
        anchors.fill: parent
        focus: true
        order: view.screen ? view.screen.walkOrder : []
        leading: 0
        columns: 1
        chosen: view.screen && view.screen.chosen !== "" ? view.screen.chosen : null
        choose: id => view.screen.choose(id)
        open: id => view.screen.open(id)
        flickable: scroller.contentItem

        ScrollView {
            id: scroller
            anchors.fill: parent
            contentWidth: availableWidth
            ScrollBar.vertical.policy: ScrollBar.AsNeeded

            Item {
                width: scroller.availableWidth
                implicitHeight: column.implicitHeight + 2 * Theme.spacingPage

                ColumnLayout {
                    id: column
                    x: Theme.spacingPage
                    y: Theme.spacingPage
                    width: Math.min(860, parent.width - 2 * Theme.spacingPage)
                    spacing: 22

                    RowLayout {
                        Layout.fillWidth: true
                        spacing: Theme.spacingNormal
                        // The title and its subtitle take the room the buttons leave, the subtitle wrapping.
                        ColumnLayout {
                            Layout.fillWidth: true
                            spacing: Theme.spacingTight
                            Text {
                                Layout.fillWidth: true
                                elide: Text.ElideRight
                                text: Texts.plain("contacts.title")
                                font: Theme.titleFont(30, "largeTitle")
                                color: Theme.petrolDeep
                                textFormat: Text.PlainText
                                Accessible.role: Accessible.Heading
                                Accessible.name: text
                            }
                            StyledText {
                                Layout.fillWidth: true
                                text: Texts.plain("contacts.subtitle")
                                color: Theme.secondaryLabel
                                wrapMode: Text.WordWrap
                            }
                        }
                        StyledButton {
                            objectName: "addContactButton"
                            Layout.alignment: Qt.AlignBottom
                            text: Texts.plain("contacts.add")
                            font: Theme.font("body")
                            icon.source: "image://icon/person.badge.plus?color=" + encodeURIComponent(Theme.label.toString())
                            icon.color: "transparent"
                            Accessible.name: text
                            onClicked: view.screen.addContact()
                        }
                        StyledButton {
                            objectName: "addGroupButton"
                            Layout.alignment: Qt.AlignBottom
                            text: Texts.plain("groups.add")
                            font: Theme.font("body")
                            icon.source: "image://icon/person.3?color=" + encodeURIComponent(Theme.label.toString())
                            icon.color: "transparent"
                            Accessible.name: text
                            onClicked: view.screen.addGroup()
                        }
                    }

                    ColumnLayout {
                        objectName: "contactsSection"
                        Layout.fillWidth: true
                        visible: view.screen && view.screen.showsContacts
                        spacing: Theme.spacingNormal
                        StyledText {
                            text: Texts.plain("contacts.all").toLocaleUpperCase()
                            textStyle: "caption"
                            weight: Font.Bold
                            color: Theme.secondaryLabel
                            Accessible.role: Accessible.Heading
                        }
                        StyledText {
                            objectName: "contactsEmptyBody"
                            Layout.fillWidth: true
                            visible: view.screen && view.screen.showsEmptyBody
                            text: Texts.plain("contacts.emptyBody")
                            color: Theme.secondaryLabel
                            wrapMode: Text.WordWrap
                        }
                        Repeater {
                            model: view.screen ? view.screen.contactCards : null
                            RecipientCard {
                                Layout.fillWidth: true
                                cards: view.screen.contactCards
                                choose: () => view.screen.choose(key)
                                open: () => view.screen.open(key)
                            }
                        }
                    }

                    ColumnLayout {
                        objectName: "groupsSection"
                        Layout.fillWidth: true
                        visible: view.screen && view.screen.showsGroups
                        spacing: Theme.spacingNormal
                        StyledText {
                            text: Texts.plain("groups.title").toLocaleUpperCase()
                            textStyle: "caption"
                            weight: Font.Bold
                            color: Theme.secondaryLabel
                            Accessible.role: Accessible.Heading
                        }
                        Repeater {
                            model: view.screen ? view.screen.groupCards : null
                            RecipientCard {
                                Layout.fillWidth: true
                                cards: view.screen.groupCards
                                choose: () => view.screen.choose(key)
                                open: () => view.screen.open(key)
                            }
                        }
                    }

                    SearchNoResult {
                        objectName: "contactsNoResult"
                        Layout.fillWidth: true
                        Layout.topMargin: 40 - 22
                        visible: view.screen && view.screen.showsNoResult
                    }
                }
            }
        }
    }
}
