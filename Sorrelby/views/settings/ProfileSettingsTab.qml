import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The reader profile tab: country, postal code (with its wait zone), birth year and
// household. The postal code being typed is saved on Return, when its field loses the
// focus, and when the tab goes away (another tab, the window closed).
SettingsForm {
    id: tab

    readonly property ProfileSettings settings: ProfileSettings { model: AppModel }
    readonly property real fieldWidth: 90

    preferredHeight: 540
    Component.onDestruction: settings.savePostalCode()

    Connections {
        target: tab.Window.window
        ignoreUnknownSignals: true
        function onVisibleChanged() {
            if (tab.Window.window && !tab.Window.window.visible)
                tab.settings.savePostalCode()
        }
    }

    SettingsSection {
        headerSymbol: "lock.fill"
        header: Texts.plain("profile.intro")
        headerIsNote: true
        footer: Texts.plain("profile.countryHelp")

        SettingsPicker {
            objectName: "country"
            label: Texts.plain("profile.country")
            rows: tab.settings.countries
            value: tab.settings.country
            onPicked: function(code) { tab.settings.chooseCountry(code) }
        }
    }

    SettingsSection {
        footer: tab.settings.postalCodeNote

        SettingsValueRow {
            label: Texts.plain("profile.postalCode")

            StyledTextField {
                id: postal
                objectName: "postalCode"
                width: tab.fieldWidth
                horizontalAlignment: TextInput.AlignRight
                Accessible.name: Texts.plain("profile.postalCode")
                Component.onCompleted: text = tab.settings.postalCode
                onTextEdited: tab.settings.postalCode = text
                onActiveFocusChanged: tab.settings.postalCodeFocused = activeFocus
                onAccepted: tab.settings.savePostalCode()

                Connections {
                    target: tab.settings
                    function onPostalCodeChanged() {
                        if (postal.text !== tab.settings.postalCode)
                            postal.text = tab.settings.postalCode
                    }
                }
            }
        }
    }

    SettingsSection {
        footer: Texts.plain("profile.birthYearHelp")

        SettingsValueRow {
            label: Texts.plain("profile.birthYear")

            StyledTextField {
                id: year
                objectName: "birthYear"
                width: tab.fieldWidth
                horizontalAlignment: TextInput.AlignRight
                inputMethodHints: Qt.ImhFormattedNumbersOnly
                validator: RegularExpressionValidator { regularExpression: /-?[0-9]*/ }
                Accessible.name: Texts.plain("profile.birthYear")
                Component.onCompleted: text = tab.settings.birthYear

                function submit() {
                    tab.settings.submitBirthYear(text)
                    text = tab.settings.birthYear
                }
                onAccepted: submit()
                onActiveFocusChanged: if (!activeFocus) submit()

                Connections {
                    target: tab.settings
                    function onChanged() {
                        if (!year.activeFocus)
                            year.text = tab.settings.birthYear
                    }
                }
            }
        }
    }

    SettingsSection {
        header: Texts.plain("profile.household")

        SettingsSwitch {
            label: Texts.plain("profile.owner")
            checked: tab.settings.owner
            onToggled: function(on) { tab.settings.setAttribute("owner", on) }
        }
        SettingsSwitch {
            label: Texts.plain("profile.car")
            checked: tab.settings.car
            onToggled: function(on) { tab.settings.setAttribute("car", on) }
        }
        SettingsSwitch {
            label: Texts.plain("profile.children")
            checked: tab.settings.children
            onToggled: function(on) { tab.settings.setAttribute("children", on) }
        }
    }
}
