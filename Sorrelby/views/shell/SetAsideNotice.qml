import QtQuick
import Sorrelby

// The book found unreadable at the start: where it went and why, told once. The main
// window makes it when there is such a book.
Alert {
    objectName: "bookSetAside"
    title: Texts.plain("window.bookSetAsideTitle")
    message: Shell.setAsideNotice
    buttons: [{ text: Texts.plain("action.close"), role: "default" }]
    onAnswered: Shell.dismissSetAsideNotice()
}
