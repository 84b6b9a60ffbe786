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
                objectName: "way-" + row.modelData.way
                text: row.modelData.label
                font: Theme.font("body")
                checkable: false
                autoExclusive: false
                checked: row.chosen
                Accessible.name: text
                onClicked: picker.form.chooseWay(row.modelData.way)
            }

            Loader {
                active: row.modelData.way !== "asap"
                sourceComponent: row.modelData.way === "within" || row.modelData.way === "lastAgo" ? spanMenu : dayField
                readonly property string way: row.modelData.way
                readonly property bool chosen: row.chosen
            }
        }
    }

    Component {
        id: spanMenu
        PopUpPicker {
            id: menu
            readonly property string way: parent ? parent.way : ""
            objectName: way + "Menu"
            enabled: parent ? parent.chosen : false
            options: picker.form.optionLists[way] || []
            accessibleName: Texts.plain(way === "within" ? "add.whenWithin" : "add.whenLastAgo")
            onPicked: (index) => picker.form.choose(way, index, false)
            FocusFollower { form: picker.form; field: menu.way; target: menu }
        }
    }

    Component {
        id: dayField
        DateField {
            id: field
            readonly property string way: parent ? parent.way : ""
            objectName: way + "Field"
            enabled: parent ? parent.chosen : false
            day: way === "before" ? picker.form.before : picker.form.lastOn
            earliest: way === "before" ? picker.form.earliestBefore : ""
            latest: way === "lastOn" ? picker.form.latestLastOn : ""
            Accessible.name: Texts.plain(way === "before" ? "add.whenBefore" : "add.whenLastOn") + ", " + shownText
            onPicked: (newDay) => {
                if (way === "before")
                    picker.form.before = newDay
                else
                    picker.form.lastOn = newDay
            }
            FocusFollower { form: picker.form; field: field.way; target: field }
        }
    }
}
