import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// How the due day is given: per way a radio button and its control (a span menu, a
// day field, or none for "as soon as possible"); a control works only while its way
// is chosen, and takes the keyboard focus when the form's focus names it.
ColumnLayout {
    id: picker

    required property ThingFormState form

    Layout.fillWidth: true
    spacing: Math.round(Theme.scaled(Theme.spacingSmall))

    Repeater {
        model: picker.form.ways
        RowLayout {
            id: row
            required property var modelData
            readonly property bool chosen: modelData.checked
            spacing: Theme.spacingSmall

            StyledRadioButton {
                objectName: "way-" + row.modelData.name
                text: row.modelData.label
                font: Theme.font("body")
                checkable: false
                autoExclusive: false
                checked: row.chosen
                Accessible.name: text
                onClicked: picker.form.chooseWay(row.modelData.way)
            }

            Loader {
                active: row.modelData.way !== ThingFormState.Asap
                sourceComponent: row.modelData.way === ThingFormState.Within || row.modelData.way === ThingFormState.LastAgo
                                 ? spanMenu : dayField
                readonly property int way: row.modelData.way
                readonly property string name: row.modelData.name
                readonly property int list: row.modelData.list
                readonly property int field: row.modelData.field
                readonly property bool chosen: row.chosen
            }
        }
    }

    Component {
        id: spanMenu
        PopUpPicker {
            id: menu
            readonly property int way: parent ? parent.way : ThingFormState.Asap
            readonly property string name: parent ? parent.name : ""
            readonly property int list: parent ? parent.list : ThingFormState.NoOptions
            objectName: name + "Menu"
            enabled: parent ? parent.chosen : false
            options: picker.form.optionLists[list] || []
            accessibleName: Texts.plain(way === ThingFormState.Within ? "add.whenWithin" : "add.whenLastAgo")
            onPicked: (index) => picker.form.choose(list, index, false)
            FocusFollower { form: picker.form; field: menu.parent ? menu.parent.field : ThingFormState.NoFocus; target: menu }
        }
    }

    Component {
        id: dayField
        DateField {
            id: field
            readonly property int way: parent ? parent.way : ThingFormState.Asap
            objectName: (parent ? parent.name : "") + "Field"
            enabled: parent ? parent.chosen : false
            day: way === ThingFormState.Before ? picker.form.before : picker.form.lastOn
            earliest: way === ThingFormState.Before ? picker.form.earliestBefore : ""
            latest: way === ThingFormState.LastOn ? picker.form.latestLastOn : ""
            Accessible.name: Texts.plain(way === ThingFormState.Before ? "add.whenBefore" : "add.whenLastOn") + ", " + shownText
            onPicked: (newDay) => {
                if (way === ThingFormState.Before)
                    picker.form.before = newDay
                else
                    picker.form.lastOn = newDay
            }
            FocusFollower { form: picker.form; field: field.parent ? field.parent.field : ThingFormState.NoFocus; target: field }
        }
    }
}
