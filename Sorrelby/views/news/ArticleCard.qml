import QtQuick
import QtQuick.Layouts
import Sorrelby

// One article as a card: the wide first card (the hero) or a card of the grid. A
// single click chooses it, a double click opens it; the screen says what they do.
Item {
    id: card

    property string articleId
    property string title
    property string summary
    property string day
    property var reasons: []
    property string source
    property string accentKey: "paletteSlate"
    property string badgeImage
    property bool unread: false
    property bool isHero: false
    property bool isChosen: false

    signal choose()
    signal open()

    readonly property real margin: isHero ? 24 : 16
    readonly property real stripe: isHero ? 6 : 4
    readonly property color accent: Theme.categoryColor(accentKey)

    implicitWidth: content.implicitWidth + 2 * margin
    implicitHeight: Math.max(isHero ? 0 : 210, content.implicitHeight + 2 * margin)

    // The shadow: the card's shape, translucent, a little below it.
    Rectangle {
        x: -1
        y: 2
        width: parent.width + 2
        height: parent.height + 2
        radius: 17
        color: Qt.rgba(Theme.petrolDeep.r, Theme.petrolDeep.g, Theme.petrolDeep.b, 0.04)
    }
    Rectangle {
        y: 3
        width: parent.width
        height: parent.height
        radius: Theme.radiusCard
        color: Qt.rgba(Theme.petrolDeep.r, Theme.petrolDeep.g, Theme.petrolDeep.b, 0.08)
    }

    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusCard
        color: Theme.paper
    }

    // The accent stripe along the leading edge, rounded with the card.
    Item {
        width: card.stripe
        height: parent.height
        clip: true
        Rectangle {
            width: 40
            height: parent.height
            radius: Theme.radiusCard
            gradient: Gradient {
                GradientStop { position: 0; color: card.accent }
                GradientStop { position: 1; color: Qt.darker(card.accent, 1.12) }
            }
        }
    }

    ColumnLayout {
        id: content
        x: card.margin
        y: card.margin
        width: card.width - 2 * card.margin
        height: card.isHero ? implicitHeight : card.height - 2 * card.margin
        spacing: card.isHero ? 12 : 8

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingNormal

            ArticleBadge {
                image: card.badgeImage
                accentKey: card.accentKey
                size: card.isHero ? 30 : 24
            }
            StyledText {
                text: card.day
                textStyle: "caption"
                color: Theme.secondaryLabel
            }
            Item { Layout.fillWidth: true }
            Rectangle {
                objectName: "unreadMark"
                visible: card.unread
                implicitWidth: Math.ceil(unreadText.implicitWidth + 14)
                implicitHeight: Math.ceil(unreadText.implicitHeight + 4)
                radius: height / 2
                color: Theme.coral
                StyledText {
                    id: unreadText
                    anchors.centerIn: parent
                    text: Texts.plain("news.unread")
                    textStyle: "caption2"
                    weight: Font.Bold
                    color: Theme.onCoral
                }
            }
        }

        Text {
            objectName: "title"
            Layout.fillWidth: true
            text: card.title
            textFormat: Text.PlainText
            wrapMode: Text.WordWrap
            font: card.isHero ? Theme.titleFont(20, "title2") : Theme.font("headline", Font.Bold)
            color: Theme.petrolDeep
            Accessible.ignored: true
        }

        StyledText {
            objectName: "summary"
            Layout.fillWidth: true
            text: card.summary
            textStyle: card.isHero ? "title3" : "callout"
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
            maximumLineCount: 3
            elide: Text.ElideRight
            Accessible.ignored: true
        }

        ReasonChips {
            Layout.fillWidth: true
            Layout.preferredHeight: implicitHeight
            reasons: card.reasons
        }

        Item {
            visible: !card.isHero
            Layout.fillHeight: true
        }

        StyledText {
            objectName: "source"
            Layout.fillWidth: true
            visible: card.source !== ""
            text: card.source
            textStyle: "caption"
            color: Theme.tertiaryLabel
            wrapMode: Text.WordWrap
            Accessible.ignored: true
        }
    }

    // The chosen outline.
    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusCard
        color: "transparent"
        border.width: Theme.strokeBold
        border.color: Theme.petrol
        opacity: card.isChosen ? 1 : 0
    }

    MouseArea {
        anchors.fill: parent
        onClicked: card.choose()
        onDoubleClicked: card.open()
    }

    Accessible.role: Accessible.ListItem
    Accessible.name: card.title
    Accessible.description: card.summary
    Accessible.selectable: true
    Accessible.selected: card.isChosen
    Accessible.onPressAction: card.choose()
}
