import QtQuick
import Sorrelby

// When to call to book, and why: "phone.fill" in petrol, the main text semibold (coral
// when it is already late to call), then the reason. It wraps; it is never cut.
Row {
    id: line

    // Rich text, as Pile.card gives it.
    property string runs

    spacing: Theme.spacingSmall
    Symbol {
        id: icon
        name: "phone.fill"
        color: Theme.petrol
        textStyle: "callout"
        y: Math.max(0, (Math.min(text.implicitHeight, Theme.font("callout").pixelSize * 1.3) - height) / 2)
    }
    RunsText {
        id: text
        width: line.width > 0 ? Math.max(0, line.width - icon.width - line.spacing) : implicitWidth
        text: line.runs
        textStyle: "callout"
        wraps: true
    }
}
