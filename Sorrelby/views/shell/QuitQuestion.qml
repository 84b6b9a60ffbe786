import QtQuick
import Sorrelby

// The question asked when a quit was refused because the book could not be written:
// quit anyway, losing the last changes, or try again; a retry that fails again asks
// again. The main window makes it the first time a quit is refused.
Alert {
    id: question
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
        if (Shell.quitFailure !== "")
            question.open()
    }
}
