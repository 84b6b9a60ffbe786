// The main window's menu bar: File, Edit, View and Help over the shell's menu
// commands. Every item binds a command and its enabled state; the keys live on the
// actions, so they work while the menus are closed, and each item shows its key.
// A disabled item is drawn in the theme's faint label colour. Titles and items are
// named for screen readers without their mnemonic's ampersand.
import QtQuick
import QtQuick.Controls
import Sorrelby

Item {
    id: root
    implicitHeight: bar.implicitHeight
    readonly property var commands: Shell.commands

    // A menu item with its key at the right, in the theme's colours.
    component CommandItem: MenuItem {
        id: item
        // The key shown at the right: the action's shortcut unless given.
        property string keys: item.action && item.action.shortcut ? String(item.action.shortcut) : ""
        readonly property color textColor: !item.enabled ? Theme.tertiaryLabel
                                           : (item.down || item.highlighted ? item.palette.highlightedText : Theme.label)
        Accessible.name: item.text
        Accessible.description: item.keys
        contentItem: Item {
            implicitWidth: title.implicitWidth + (item.keys.length > 0 ? item.spacing * 6 + hint.implicitWidth : 0)
            implicitHeight: Math.max(title.implicitHeight, hint.implicitHeight)
            Text {
                id: title
                anchors.left: parent.left
                anchors.verticalCenter: parent.verticalCenter
                text: item.text
                font: item.font
                color: item.textColor
            }
            Text {
                id: hint
                objectName: "keyHint"
                anchors.right: parent.right
                anchors.verticalCenter: parent.verticalCenter
                text: item.keys
                font: item.font
                color: item.enabled && !(item.down || item.highlighted) ? Theme.secondaryLabel : item.textColor
            }
        }
    }

    // A menu as wide as its widest item, key included: the style keeps a menu at its
    // background's width, which cuts the longer titles into their key.
    component CommandMenu: Menu {
        id: menu
        width: {
            let widest = 0
            for (let i = 0; i < menu.count; ++i) {
                const item = menu.itemAt(i)
                if (item) widest = Math.max(widest, item.implicitWidth)
            }
            return Math.max(menu.implicitWidth, widest + menu.leftPadding + menu.rightPadding)
        }
    }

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
        enabled: root.commands.hasWebSite
        onTriggered: root.commands.openGuide()
    }

    MenuBar {
        id: bar
        objectName: "menuBar"
        width: root.width

        // A menu's title carries its mnemonic ("&Edit"): its letter is underlined only
        // while Alt is held, and a screen reader reads "Edit".
        delegate: MenuBarItem {
            id: barItem
            Accessible.name: MnemonicKeys.plainTitle(text)
            contentItem: Text {
                objectName: "menuTitle"
                // The bar item carries the title's name; its drawing is not a second one.
                Accessible.ignored: true
                text: MnemonicKeys.styledTitle(barItem.text, MnemonicKeys.shown)
                textFormat: Text.StyledText
                font: barItem.font
                color: !barItem.enabled ? Theme.tertiaryLabel
                       : barItem.highlighted ? barItem.palette.highlightedText : Theme.label
                horizontalAlignment: Text.AlignHCenter
                verticalAlignment: Text.AlignVCenter
                elide: Text.ElideRight
            }
        }

        CommandMenu {
            title: Shell.localized("menu.file")
            CommandItem { action: newThing }
            CommandItem { action: newEvent }
            MenuSeparator {}
            CommandItem { action: settings }
            MenuSeparator {}
            // Ctrl+Q is the window's own key: it quits also without a book.
            CommandItem {
                text: Shell.localized("menu.quit")
                keys: "Ctrl+Q"
                onTriggered: Shell.requestQuit()
            }
        }
        CommandMenu {
            title: Shell.localized("menu.edit")
            CommandItem { objectName: "menuUndo"; action: undo }
            CommandItem { objectName: "menuRedo"; action: redo }
        }
        CommandMenu {
            title: Shell.localized("menu.view")
            CommandItem { action: modeDay }
            CommandItem { action: modeWeek }
            CommandItem { action: modeMonth }
            CommandItem { action: modeYear }
        }
        CommandMenu {
            title: Shell.localized("menu.help")
            CommandItem { action: guide }
            CommandItem {
                text: Shell.localized("menu.officialSite")
                enabled: root.commands.hasWebSite
                onTriggered: root.commands.openOfficialSite()
            }
            MenuSeparator {}
            CommandItem {
                text: Shell.localized("menu.checkForUpdates")
                enabled: root.commands.canCheckForUpdates
                onTriggered: root.commands.checkForUpdates()
            }
            CommandItem {
                text: Shell.localized("menu.about")
                onTriggered: root.commands.about()
            }
        }
    }
}
