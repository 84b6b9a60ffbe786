import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// What the assistant did: the "sparkles" header (with the warning mark while a guess
// stands), the offer of the suggestion it recognised, and the way back to the user's
// own thing; the last two indented 28 points.
ColumnLayout {
    id: block

    required property ThingFormState form

    objectName: "assistBlock"
    Layout.fillWidth: true
    spacing: Theme.spacingSmall

    readonly property font callout: Theme.font("callout")
    readonly property real indent: Math.round(Theme.scaled(28))

    RowLayout {
        Layout.fillWidth: true
        spacing: Math.round(Theme.scaled(Theme.spacingNormal))
        Symbol {
            Layout.alignment: Qt.AlignTop
            name: "sparkles"
            textStyle: "callout"
            color: Theme.secondaryLabel
        }
        Text {
            objectName: "assistHeader"
            Layout.fillWidth: true
            text: Theme.isDark ? block.form.assistHeaderDark : block.form.assistHeaderLight
            textFormat: Text.StyledText
            font: block.callout
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
            Accessible.role: Accessible.StaticText
            Accessible.name: block.form.assistHeaderPlain
        }
    }

    ColumnLayout {
        visible: block.form.offerText !== ""
        Layout.leftMargin: block.indent
        Layout.fillWidth: true
        spacing: Theme.spacingHairline
        StyledText {
            objectName: "offerText"
            Layout.fillWidth: true
            text: block.form.offerText
            textStyle: "callout"
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }
        LinkButton {
            objectName: "takeOffer"
            text: Texts.plain("add.assistTakeOffer")
            onClicked: block.form.takeOffer()
        }
    }

    LinkButton {
        objectName: "ownInstead"
        visible: block.form.hasOwnInstead
        Layout.leftMargin: block.indent
        text: Texts.plain("add.assistOwnInstead")
        onClicked: block.form.ownInstead()
    }

    component LinkButton: Button {
        id: link
        flat: true
        padding: 0
        font.family: block.callout.family
        font.pixelSize: block.callout.pixelSize
        font.underline: hovered
        Accessible.name: text
        contentItem: Text {
            text: link.text
            font: link.font
            color: Theme.petrol
            textFormat: Text.PlainText
        }
        background: Item {}
    }
}
