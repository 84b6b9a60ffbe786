import QtQuick
import Sorrelby

// The view of one screen, made afresh whenever the screen changes: each screen has its
// own component, so a change of screen always replaces the loaded view.
Item {
    id: screenView

    // UiState.Screen.
    property int screen: UiState.Agenda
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
            case UiState.Todo: return todoScreen
            case UiState.Contacts: return contactsScreen
            case UiState.News: return newsScreen
            default: return agendaScreen
            }
        }
    }
}
