import QtQuick
import Sorrelby

// Shows the contact editor while the model's contact sheet is set, and the group
// editor while its group sheet is set, each over the whole window with a working copy
// made for that showing. Placed once, where the sheets are hosted.
Item {
    id: host

    property var shownContact: null
    property var shownGroup: null

    function presentContact() {
        if (shownContact !== null)
            return
        const editor = ContactsStates.contactEditor()
        if (editor === null)
            return
        const window = host.Window.window
        shownContact = contactComponent.createObject(window ? window.contentItem : host, {editor: editor})
        shownContact.open()
    }
    function presentGroup() {
        if (shownGroup !== null)
            return
        const editor = ContactsStates.groupEditor()
        if (editor === null)
            return
        const window = host.Window.window
        shownGroup = groupComponent.createObject(window ? window.contentItem : host, {editor: editor})
        shownGroup.open()
    }

    Connections {
        target: ContactsStates
        function onContactSheetChanged() { if (ContactsStates.contactSheetAsked) host.presentContact() }
        function onGroupSheetChanged() { if (ContactsStates.groupSheetAsked) host.presentGroup() }
    }
    Component.onCompleted: {
        if (ContactsStates.contactSheetAsked)
            presentContact()
        if (ContactsStates.groupSheetAsked)
            presentGroup()
    }

    Component {
        id: contactComponent
        ContactEditorSheet {
            id: contactSheet
            onClosed: {
                host.shownContact = null
                contactSheet.destroy()
            }
        }
    }
    Component {
        id: groupComponent
        GroupEditorSheet {
            id: groupSheet
            onClosed: {
                host.shownGroup = null
                groupSheet.destroy()
            }
        }
    }
}
