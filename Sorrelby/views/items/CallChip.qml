import QtQuick
import Sorrelby

// "Time to call" in petrol, with a phone.
ChipFrame {
    tint: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, 0.12)
    text: Texts.plain("card.call")
    textColor: Theme.petrol

    Symbol {
        name: "phone.fill"
        color: Theme.petrol
        textStyle: "caption"
    }
}
