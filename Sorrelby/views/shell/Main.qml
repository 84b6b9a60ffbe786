import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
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

    // The frame of the screens, their sheets and the settings window, over the book's
    // model: made a slice at a time while the book is read, so that the window still
    // draws the line saying so, and hidden until the book is there.
    Loader {
        objectName: "splitLayoutSlot"
        anchors.fill: parent
        active: Shell.hasModel || (Shell.loading && window.screensWanted)
        asynchronous: !Shell.hasModel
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
    ColumnLayout {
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
            Layout.fillWidth: true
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
            Layout.fillWidth: true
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

    // A quit refused because the book could not be written.
    Alert {
        id: quitQuestion
        objectName: "quitFailure"
        title: Shell.quitFailure
        buttons: [
            { text: Texts.plain("quit.anyway"), role: "destructive" },
            { text: Texts.plain("quit.retry"), role: "default" }
        ]
        onAnswered: (index) => {
            if (index === 0)
                Shell.quitAnyway()
            else
                Shell.retryQuit()
            // A retry that failed again asks again.
            if (Shell.quitFailure !== "")
                quitQuestion.open()
        }
    }

    // The book found unreadable at the start: where it went and why, told once.
    Alert {
        id: setAsideNotice
        objectName: "bookSetAside"
        title: Texts.plain("window.bookSetAsideTitle")
        message: Shell.setAsideNotice
        buttons: [{ text: Texts.plain("action.close"), role: "default" }]
        onAnswered: Shell.dismissSetAsideNotice()
        Component.onCompleted: {
            if (Shell.setAsideNotice !== "")
                Qt.callLater(setAsideNotice.open)
        }
    }

    Connections {
        target: Shell
        // A book set aside at the start is known once it is read.
        function onSetAsideNoticeChanged() {
            if (Shell.setAsideNotice !== "")
                setAsideNotice.open()
        }
        function onLoadingChanged() {
            loadingFadeIn.stop()
            bookStatus.opacity = 1
        }
        function onQuitFailureChanged() {
            if (Shell.quitFailure !== "")
                quitQuestion.open()
            else
                quitQuestion.close()
        }
    }
}
