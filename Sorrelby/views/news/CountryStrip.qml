import QtQuick
import Sorrelby

// Says when the news cannot follow the reader's country (none set, or no content of
// its own) and offers to set one. Takes no room otherwise.
NewsStrip {
    id: strip

    required property NewsScreen screen

    visible: screen.countryNotice !== NewsScreen.NoNotice
    height: visible ? implicitHeight : 0
    icon: "globe.europe.africa"
    text: screen.countryText

    ActionButton {
        objectName: "suggestedCountry"
        visible: strip.screen.countryNotice === NewsScreen.ChooseCountry && strip.screen.suggestedCountry !== ""
        answerRole: "default"
        text: strip.screen.suggestedCountryName
        onClicked: strip.screen.chooseCountry(strip.screen.suggestedCountry)
    }
    ActionButton {
        objectName: "otherCountry"
        visible: strip.screen.countryNotice === NewsScreen.ChooseCountry && strip.screen.suggestedCountry !== ""
        text: Texts.plain("news.countryOther")
        onClicked: strip.screen.openProfileSettings()
    }
    ActionButton {
        objectName: "pickCountry"
        visible: strip.screen.countryNotice === NewsScreen.ChooseCountry && strip.screen.suggestedCountry === ""
        answerRole: "default"
        text: Texts.plain("news.countryPick")
        onClicked: strip.screen.openProfileSettings()
    }
    ActionButton {
        objectName: "changeCountry"
        visible: strip.screen.countryNotice === NewsScreen.NoData
        text: Texts.plain("news.countryChange")
        onClicked: strip.screen.openProfileSettings()
    }
}
