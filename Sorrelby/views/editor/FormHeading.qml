import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The form's heading: the kind menu and the title line in the display face (20 points
// growing with title2, heavy, wrapping), side by side when they fit, else the menu
// above the title.
FirstThatFits {
    id: heading

    required property ThingFormState form

    objectName: "formHeading"
    Layout.fillWidth: true

    RowLayout {
        spacing: Theme.spacingRelaxed
        KindMenu { form: heading.form }
        HeadingText {
            Layout.fillWidth: true
            Layout.minimumWidth: 0
            Layout.preferredWidth: Math.round(Theme.scaled(150))
        }
    }

    ColumnLayout {
        spacing: Theme.spacingSmall
        KindMenu { form: heading.form }
        HeadingText { Layout.fillWidth: true }
    }

    component HeadingText: Text {
        readonly property font base: Theme.titleFont(20, "title2")
        text: heading.form.headingText
        textFormat: Text.PlainText
        color: Theme.label
        wrapMode: Text.WordWrap
        font.family: base.family
        font.pixelSize: base.pixelSize
        font.weight: Font.ExtraBold
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
}
