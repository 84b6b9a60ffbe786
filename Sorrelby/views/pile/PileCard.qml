import QtQuick
import QtQuick.Layouts
import Sorrelby

// The full card of the thing the pile highlights: badge, title, for whom and with whom
// it is shared, the share and edit buttons, the lines that tell where it stands, its
// note, its actions and, on a time grid, the invitation to drag it. The bookmark hangs
// from its top edge. Clicks, the menu and dragging belong to the row that holds it.
Item {
    id: card

    property string trackerId
    // True while the done confirmation is up.
    property bool confirmsDone: false
    readonly property bool isHovered: hover.hovered

    readonly property PileCardModel pileModel: PileCardModel { trackerId: card.trackerId; dark: Theme.isDark }
    readonly property var content: pileModel.card
    readonly property bool grid: AppModel.agendaMode === UiState.Day || AppModel.agendaMode === UiState.Week
    // The buttons go under the title at the accessibility sizes, and whenever a word of
    // the title ("Ophtalmologiste") is wider than the room the buttons leave beside it.
    readonly property bool stacksHeader: Theme.isAccessibilitySize || longestTitleWord > titleRoomBeside
    readonly property real longestTitleWord: {
        const words = String(content.title || "").split(/\s+/)
        let widest = 0
        for (let i = 0; i < words.length; ++i)
            widest = Math.max(widest, titleMetrics.advanceWidth(words[i]))
        return Math.ceil(widest)
    }
    // The title column's width with the buttons beside it: the header less the badge and
    // its gap, the spacer, the grid's two gaps, the buttons and the bookmark's margin, each
    // read from the items themselves. The header's columns are laid out to match: only the
    // title column stretches or gives way, from a preferred width of nothing.
    readonly property real titleRoomBeside: header.width - badge.implicitWidth - titleRow.spacing
                                            - spacer.Layout.preferredWidth - 2 * header.columnSpacing
                                            - buttons.implicitWidth - buttonsMargin
    readonly property real buttonsMargin: 26

    FontMetrics { id: titleMetrics; font: Theme.font("title3", Font.Bold) }

    implicitWidth: 320
    implicitHeight: body.implicitHeight + 2 * Theme.spacingGroup

    Accessible.role: Accessible.Grouping
    Accessible.name: content.title || ""

    SoftShadow {
        anchors.fill: parent
        cornerRadius: 16
        blur: card.isHovered ? 12 : 10
        strength: card.isHovered ? 0.22 : 0.14
        offsetY: 4
    }
    Rectangle {
        anchors.fill: parent
        radius: Theme.radiusCard
        color: Theme.paper
    }

    ColumnLayout {
        id: body
        x: Theme.spacingGroup
        y: Theme.spacingGroup
        width: card.width - 2 * Theme.spacingGroup
        spacing: Theme.spacingLarge

        // The header: side by side, or the buttons under the title at the accessibility sizes.
        GridLayout {
            id: header
            Layout.fillWidth: true
            columns: card.stacksHeader ? 1 : 3
            rowSpacing: Theme.spacingRelaxed
            columnSpacing: Theme.spacingLarge

            RowLayout {
                id: titleRow
                Layout.fillWidth: true
                Layout.alignment: Qt.AlignTop
                Layout.rightMargin: card.stacksHeader ? card.buttonsMargin : 0
                spacing: Theme.spacingLarge
                CategoryBadge {
                    id: badge
                    Layout.alignment: Qt.AlignTop
                    category: card.content.category || ""
                    size: 40
                }
                ColumnLayout {
                    objectName: "titleColumn"
                    Layout.fillWidth: true
                    Layout.preferredWidth: 0
                    Layout.alignment: Qt.AlignTop
                    spacing: 3
                    ThingTitle {
                        objectName: "cardTitle"
                        Layout.fillWidth: true
                        wordWidth: parent.width
                        trackerId: card.trackerId
                        font: Theme.font("title3", Font.Bold)
                    }
                    StyledText {
                        Layout.fillWidth: true
                        visible: text !== ""
                        text: card.content.recipient || ""
                        textStyle: "callout"
                        weight: Font.Medium
                        color: Theme.coralText
                        wrapMode: Text.WordWrap
                    }
                    RowLayout {
                        Layout.fillWidth: true
                        visible: (card.content.shared || "") !== ""
                        spacing: Theme.spacingTight
                        Symbol {
                            name: "person.2"
                            color: Theme.secondaryLabel
                            textStyle: "callout"
                        }
                        StyledText {
                            Layout.fillWidth: true
                            text: card.content.shared || ""
                            textStyle: "callout"
                            color: Theme.secondaryLabel
                            wrapMode: Text.WordWrap
                        }
                    }
                }
            }
            Item {
                id: spacer
                visible: !card.stacksHeader
                Layout.fillWidth: false
                Layout.minimumWidth: 8
                Layout.preferredWidth: 8
            }
            Row {
                id: buttons
                Layout.alignment: card.stacksHeader ? Qt.AlignLeft : (Qt.AlignTop | Qt.AlignRight)
                Layout.minimumWidth: implicitWidth
                Layout.rightMargin: card.stacksHeader ? 0 : card.buttonsMargin
                spacing: Theme.spacingNormal
                CardButton {
                    symbol: "square.and.arrow.up"
                    label: Texts.plain("share.menu")
                    onClicked: Pile.share(card.trackerId)
                }
                CardButton {
                    symbol: "pencil"
                    label: Texts.plain("edit.menu")
                    onClicked: Pile.edit(card.trackerId)
                }
            }
        }

        // The lines: chips, then the status and sequel lines, or the rhythm line.
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingSmall
            // From what the lines show, not from their `visible`, which follows this one's.
            visible: card.content.callChip || (card.content.lateSince || "") !== "" || status.text !== ""
                     || (!card.content.target && sequel.text !== "") || rhythm.text !== ""

            AccessibleRow {
                id: chips
                visible: card.content.callChip || (card.content.lateSince || "") !== ""
                alignment: Qt.AlignVCenter
                spacing: Theme.spacingSmall
                CallChip { visible: card.content.callChip || false }
                LateChip {
                    visible: (card.content.lateSince || "") !== ""
                    since: card.content.lateSince || ""
                }
            }
            RunsText {
                id: status
                Layout.fillWidth: true
                visible: text !== ""
                text: card.content.status || ""
                textStyle: "body"
                weight: Font.Medium
                wraps: true
            }
            PanelSequel {
                id: sequel
                Layout.fillWidth: true
                trackerId: card.trackerId
                textStyle: "callout"
                visible: !card.content.target && text !== ""
            }
            RunsText {
                id: rhythm
                Layout.fillWidth: true
                visible: text !== ""
                text: card.content.rhythm || ""
                textStyle: "callout"
                wraps: true
            }
        }
        TargetLine {
            Layout.fillWidth: true
            visible: (card.content.target || "") !== ""
            text: card.content.target || ""
            late: card.content.targetLate || false
        }
        CallLine {
            Layout.fillWidth: true
            visible: (card.content.call || "") !== ""
            runs: card.content.call || ""
        }

        // The note, at most four lines.
        RowLayout {
            Layout.fillWidth: true
            visible: (card.content.note || "") !== ""
            spacing: Theme.spacingSmall
            Accessible.role: Accessible.StaticText
            Accessible.name: card.content.noteAccessible || ""
            Symbol {
                Layout.alignment: Qt.AlignTop
                name: "note.text"
                color: Theme.secondaryLabel
                textStyle: "callout"
                Accessible.ignored: true
            }
            StyledText {
                Layout.fillWidth: true
                text: card.content.note || ""
                textStyle: "callout"
                color: Theme.secondaryLabel
                wrapMode: Text.WordWrap
                maximumLineCount: 4
                elide: Text.ElideRight
                Accessible.ignored: true
            }
        }

        CardActions {
            Layout.fillWidth: true
            trackerId: card.trackerId
            drags: card.grid
            onConfirmDone: card.confirmsDone = true
        }

        DragLabel {
            Layout.fillWidth: true
            visible: text !== ""
            text: card.content.dragLabel || ""
        }
    }

    // The bookmark hanging from the top edge, 18 points in from the trailing side.
    BookmarkButton {
        anchors.top: parent.top
        anchors.right: parent.right
        anchors.rightMargin: 18
        trackerId: card.trackerId
        showsEmpty: card.isHovered
        isActive: true
        ribbonWidth: 16
        ribbonHeight: 30
    }

    HoverHandler { id: hover }

    DoneConfirmation {
        open: card.confirmsDone
        trackerId: card.trackerId
        onConfirmed: Pile.complete(card.trackerId)
        onClosed: card.confirmsDone = false
    }
}
