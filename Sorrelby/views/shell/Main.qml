import QtQuick
import QtQuick.Controls
import Sorrelby

// The main window: the split layout of the screens over the book's model (or, while
// the book is read, the program's name and a quiet line saying so; when the book
// could not be opened, the program's name and why), and the question asked when the
// book could not be written at quit.
ThemedWindow {
    id: window

    width: 1180
    height: 800
    minimumWidth: 800
    minimumHeight: 560
    visible: true
    title: Shell.title

    // Closing the window is a quit: the shell writes the book first.
    onClosing: (close) => {
        close.accepted = false
        Shell.requestQuit()
    }

    Shortcut {
        sequences: [StandardKey.Quit]
        context: Qt.ApplicationShortcut
        onActivated: Shell.requestQuit()
    }

    // The menu bar, once the shell has commands (there are none without a book).
    // Named by its file, not written inline: an inline component would load its
    // types, and the whole program's under RootView, before the first frame.
    menuBar: Loader {
        objectName: "menuBarLoader"
        active: Shell.commands !== null
        source: "AppMenuBar.qml"
    }

    // Set by the program once the first frame is drawn, while the book is read: the
    // model exists (empty, taking no edit) with what the screens take when they are made.
    property bool screensWanted: false
    // The screens are made (or failed to be): the program waits for it to show the book.
    property bool screensMade: false
    // Set by the program once the book is read while the screens are still being made:
    // they are then finished at once rather than a slice a frame.
    property bool screensNeeded: false
    // The book has been shown (a frame drawn over the model): the screens may then make,
    // while the program is idle, what a first switch would otherwise make (AgendaView.qml).
    property bool bodiesAhead: false
    Connections {
        target: window
        enabled: Shell.hasModel && !window.bodiesAhead
        function onFrameSwapped() { window.bodiesAhead = true }
    }

    // The frame of the screens, their sheets and the settings window, over the book's
    // model: made a slice at a time while the book is read, so that the window still
    // draws the line saying so, and hidden until the book is there.
    Loader {
        objectName: "splitLayoutSlot"
        anchors.fill: parent
        active: Shell.hasModel || (Shell.loading && window.screensWanted)
        asynchronous: !Shell.hasModel && !window.screensNeeded
        visible: Shell.hasModel
        source: "RootView.qml"
        onLoaded: item.objectName = "rootView"
        onStatusChanged: {
            if (status === Loader.Ready || status === Loader.Error) {
                window.screensMade = true
                // A frame, which the program takes as its cue.
                window.update()
            }
        }
    }

    // Once the window is drawn, the menu bar's types load on the engine's loading
    // thread while the book is read, so the loader above finds them ready.
    property var preparedTypes: []
    Connections {
        target: window
        enabled: window.preparedTypes.length === 0
        function onFrameSwapped() {
            window.preparedTypes = [Qt.createComponent("AppMenuBar.qml", Component.Asynchronous)]
        }
    }

    // Without a book: the program's name and why, or that the book is being read.
    // A short read shows nothing but the window's background: the line comes in
    // softly, only once the read takes a moment.
    Column {
        id: bookStatus
        objectName: "bookStatus"
        visible: !Shell.hasModel
        Component.onCompleted: {
            if (Shell.loading) {
                opacity = 0
                loadingFadeIn.start()
            }
        }
        anchors.centerIn: parent
        width: Math.min(parent.width - 80, Math.round(Theme.scaled(560)))
        spacing: Math.round(Theme.scaled(Theme.spacingRelaxed))

        Text {
            objectName: "heading"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            text: Shell.title
            textFormat: Text.PlainText
            font: Theme.titleFont(30, "largeTitle")
            color: Theme.petrolDeep
            Accessible.role: Accessible.Heading
            Accessible.name: text
        }

        StyledText {
            objectName: "statusLine"
            width: parent.width
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: Shell.statusLine
            textStyle: "callout"
            color: Shell.hasModel || Shell.loading ? Theme.secondaryLabel : Theme.coralText
        }

        SequentialAnimation on opacity {
            id: loadingFadeIn
            running: false
            PauseAnimation { duration: 250 }
            NumberAnimation { to: 1; duration: 200; easing.type: Easing.OutCubic }
        }
    }

    // The question asked when a quit is refused, and the notice of a book set aside at
    // the start: each made the first time it is needed, by its file's name, so that
    // the first frame waits for neither their types nor their making. A popup a loader
    // makes is shown over the window's content, as one declared in the window is.
    Loader {
        id: quitSlot
        active: false
        source: "QuitQuestion.qml"
        onLoaded: item.parent = window.contentItem
    }
    Loader {
        id: setAsideSlot
        active: false
        source: "SetAsideNotice.qml"
        onLoaded: item.parent = window.contentItem
    }
    function askQuitQuestion() {
        quitSlot.active = true
        quitSlot.item.open()
    }
    function tellSetAside() {
        if (Shell.setAsideNotice === "")
            return
        setAsideSlot.active = true
        setAsideSlot.item.open()
    }
    Component.onCompleted: {
        if (Shell.setAsideNotice !== "")
            Qt.callLater(window.tellSetAside)
    }

    Connections {
        target: Shell
        // A book set aside at the start is known once it is read.
        function onSetAsideNoticeChanged() { window.tellSetAside() }
        function onLoadingChanged() {
            loadingFadeIn.stop()
            bookStatus.opacity = 1
        }
        function onQuitFailureChanged() {
            if (Shell.quitFailure !== "")
                window.askQuitQuestion()
            else if (quitSlot.item)
                quitSlot.item.close()
        }
    }
}
