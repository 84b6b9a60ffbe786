import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// How often the thing comes back: the offered rhythms and the custom one, as a radio
// group in the compact layout or a pop-up menu; under it, while the custom rhythm is
// chosen, "add.every", the count (a number field in the locale's digits, and a
// stepper from 1 to 99) and the unit.
ColumnLayout {
    id: picker

    required property ThingFormState form

    readonly property var locale: Qt.locale(Texts.localeName())

    Layout.fillWidth: true
    spacing: Math.round(Theme.scaled(Theme.spacingNormal))

    RadioGroup {
        objectName: "rhythmRadios"
        visible: picker.form.isCompact
        Layout.fillWidth: true
        options: picker.form.isCompact ? picker.form.optionLists[ThingFormState.RhythmOptions] : []
        accessibleName: Texts.plain("add.howOften")
        onPicked: (index) => picker.form.choose(ThingFormState.RhythmOptions, index, true)
    }

    PopUpPicker {
        objectName: "rhythmMenu"
        visible: !picker.form.isCompact
        options: !picker.form.isCompact ? picker.form.optionLists[ThingFormState.RhythmMenu] : []
        accessibleName: Texts.plain("add.howOften")
        onPicked: (index) => picker.form.choose(ThingFormState.RhythmMenu, index, false)
    }

    RowLayout {
        objectName: "otherRhythmRow"
        visible: picker.form.isOtherRhythm
        spacing: Math.round(Theme.scaled(Theme.spacingNormal))

        StyledText { text: Texts.plain("add.every"); Accessible.ignored: true }
        StyledTextField {
            id: count
            objectName: "everyField"
            Layout.preferredWidth: Math.round(Theme.scaled(50))
            horizontalAlignment: TextInput.AlignRight
            font: Theme.font("body")
            selectByMouse: true
            text: Number(picker.form.every).toLocaleString(picker.locale, "f", 0)
            validator: IntValidator { bottom: -999; top: 999 }
            Accessible.name: Texts.plain("add.every")
            onTextEdited: {
                let value = NaN
                try {
                    value = Number.fromLocaleString(picker.locale, text)
                } catch (e) {
                    value = NaN
                }
                if (!isNaN(value) && !picker.form.chooseEvery(value))
                    text = Number(picker.form.every).toLocaleString(picker.locale, "f", 0)
            }
            onEditingFinished: text = Number(picker.form.every).toLocaleString(picker.locale, "f", 0)
        }
        StyledSpinBox {
            objectName: "everyStepper"
            stepper: true
            from: 1
            to: 99
            value: Math.max(1, Math.min(99, picker.form.every))
            editable: false
            Layout.preferredWidth: Math.round(Theme.scaled(24))
            contentItem: Item {}
            Accessible.name: Texts.plain("add.every")
            onValueModified: picker.form.chooseEvery(value)
        }
        PopUpPicker {
            objectName: "unitMenu"
            options: picker.form.optionLists[ThingFormState.UnitOptions]
            accessibleName: Texts.plain("add.every")
            onPicked: (index) => picker.form.choose(ThingFormState.UnitOptions, index, false)
        }
    }
}
