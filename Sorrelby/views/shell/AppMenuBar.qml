// The main window's menu bar: File, Edit, View and Help over the shell's menu
// commands. Every item binds a command and its enabled state; the keys live on the
// actions, so they work while the menus are closed.
import QtQuick
import QtQuick.Controls
import Sorrelby

Item {
    id: root
    implicitHeight: bar.implicitHeight
    readonly property var commands: Shell.commands

    Action {
        id: newThing
        text: Shell.localized("menu.newTracker")
        shortcut: "Ctrl+N"
        enabled: root.commands.canCreate
        onTriggered: root.commands.newThing()
    }
    Action {
        id: newEvent
        text: Shell.localized("menu.newEvent")
        shortcut: "Ctrl+Shift+N"
        enabled: root.commands.canCreate
        onTriggered: root.commands.newEvent()
    }
    Action {
        id: settings
        text: Shell.localized("menu.settings")
        shortcut: "Ctrl+,"
        onTriggered: root.commands.openSettings()
    }
    Action {
        id: undo
        text: Shell.localized("menu.undo")
        shortcut: "Ctrl+Z"
        enabled: root.commands.canUndo
        onTriggered: root.commands.undo()
    }
    Action {
        id: redo
        text: Shell.localized("menu.redo")
        shortcut: "Ctrl+Shift+Z"
        enabled: root.commands.canRedo
        onTriggered: root.commands.redo()
    }
    Action {
        id: modeDay
        text: root.commands.agendaModeTitles[0]
        shortcut: "Ctrl+1"
        onTriggered: root.commands.showAgendaMode(0)
    }
    Action {
        id: modeWeek
        text: root.commands.agendaModeTitles[1]
        shortcut: "Ctrl+2"
        onTriggered: root.commands.showAgendaMode(1)
    }
    Action {
        id: modeMonth
        text: root.commands.agendaModeTitles[2]
        shortcut: "Ctrl+3"
        onTriggered: root.commands.showAgendaMode(2)
    }
    Action {
        id: modeYear
        text: root.commands.agendaModeTitles[3]
        shortcut: "Ctrl+4"
        onTriggered: root.commands.showAgendaMode(3)
    }
    Action {
        id: guide
        text: Shell.localized("menu.guide")
        shortcut: "F1"
        onTriggered: root.commands.openGuide()
    }

    MenuBar {
        id: bar
        objectName: "menuBar"
        width: root.width

        Menu {
            title: Shell.localized("menu.file")
            MenuItem { action: newThing }
            MenuItem { action: newEvent }
            MenuSeparator {}
            MenuItem { action: settings }
            MenuSeparator {}
            // Ctrl+Q is the window's own key: it quits also without a book.
            MenuItem {
                text: Shell.localized("menu.quit")
                onTriggered: Shell.requestQuit()
            }
        }
        Menu {
            title: Shell.localized("menu.edit")
            MenuItem { action: undo }
            MenuItem { action: redo }
        }
        Menu {
            title: Shell.localized("menu.view")
            MenuItem { action: modeDay }
            MenuItem { action: modeWeek }
            MenuItem { action: modeMonth }
            MenuItem { action: modeYear }
        }
        Menu {
            title: Shell.localized("menu.help")
            MenuItem { action: guide }
            MenuItem {
                text: Shell.localized("menu.officialSite")
                onTriggered: root.commands.openOfficialSite()
            }
            MenuSeparator {}
            MenuItem {
                text: Shell.localized("menu.checkForUpdates")
                enabled: root.commands.canCheckForUpdates
                onTriggered: root.commands.checkForUpdates()
            }
            MenuItem {
                text: Shell.localized("menu.about")
                onTriggered: root.commands.about()
            }
        }
    }
}
