import QtQuick
import Sorrelby

// For whom the news is chosen (age and country), and the way to the profile settings.
NewsStrip {
    id: strip

    required property NewsScreen screen

    icon: screen.profileSymbol
    text: screen.profileText

    ActionButton {
        objectName: "preferences"
        answerRole: "default"
        text: Texts.plain("news.preferences")
        onClicked: strip.screen.openProfileSettings()
    }
}
