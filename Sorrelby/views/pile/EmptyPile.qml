import QtQuick
import QtQuick.Layouts
import Sorrelby

// The empty to-place view: a new book's welcome, or an empty pile with the line about
// the sibling product; below either, the returning user's way back.
ColumnLayout {
    id: empty

    readonly property PanelModel panelModel: PanelModel {}
    readonly property var content: panelModel.emptyPile

    spacing: Theme.spacingRelaxed

    Item { Layout.preferredHeight: 10 }
    Illustration {
        Layout.alignment: Qt.AlignHCenter
        Layout.preferredWidth: Math.min(empty.content.maxWidth || 0, empty.width)
        Layout.preferredHeight: Layout.preferredWidth
        name: empty.content.illustration || ""
    }
    Text {
        Layout.fillWidth: true
        text: empty.content.title || ""
        textFormat: Text.PlainText
        font: Theme.titleFont(20, "title2")
        color: Theme.petrolDeep
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        Accessible.role: Accessible.Heading
        Accessible.name: text
    }
    StyledText {
        Layout.fillWidth: true
        text: empty.content.body || ""
        color: Theme.secondaryLabel
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
    }
    Text {
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacingNormal
        visible: !(empty.content.isNewBook || false)
        text: empty.content.siblingLine || ""
        // Styled, not rich text: rich text draws its links in its own blue.
        textFormat: Text.StyledText
        font: Theme.font("callout")
        color: Theme.secondaryLabel
        linkColor: Theme.petrol
        horizontalAlignment: Text.AlignHCenter
        wrapMode: Text.WordWrap
        onLinkActivated: (link) => Qt.openUrlExternally(link)
        HoverHandler { cursorShape: parent.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor }
        Accessible.role: Accessible.StaticText
        Accessible.name: text.replace(/<[^>]*>/g, "")
    }
    ReturningUserBlock {
        Layout.fillWidth: true
        Layout.topMargin: Theme.spacingGroup
        visible: empty.content.returning || false
    }
    Item { Layout.preferredHeight: 10 }
}
