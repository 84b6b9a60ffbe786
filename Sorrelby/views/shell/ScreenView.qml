import QtQuick
import Sorrelby

// The view of one screen, made afresh whenever the screen changes: each screen has its
// own component, so a change of screen always replaces the loaded view.
Item {
    id: screenView

    // "agenda", "todo", "contacts" or "news".
    property string screen: "agenda"
    // The view on show (a new object after each change of screen).
    readonly property alias view: loader.item

    // The screens' views, each made with no property. A placeholder stands in for a
    // screen whose view is not there yet.
    Component {
        id: agendaScreen
        AgendaView { objectName: "agendaScreen" }
    }
    Component {
        id: todoScreen
        TodoListView { objectName: "todoScreen" }
    }
    Component {
        id: contactsScreen
        ContactsView { objectName: "contactsScreen" }
    }
    Component {
        id: newsScreen
        NewsView { objectName: "newsScreen" }
    }

    Loader {
        id: loader
        anchors.fill: parent
        sourceComponent: {
            switch (screenView.screen) {
            case "todo": return todoScreen
            case "contacts": return contactsScreen
            case "news": return newsScreen
            default: return agendaScreen
            }
        }
    }
}
