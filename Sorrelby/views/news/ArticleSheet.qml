import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// One article in full, 580 wide inside 28 points: its badge and day, its title, why it
// is shown, its paragraphs, its source and link, the things already made from its
// suggestion and the add button, and Close (Escape). It marks the article read as it
// shows. An article taller than the window scrolls between its header and its buttons.
SheetFrame {
    id: sheet

    required property ArticleSheetModel article

    sheetWidth: 580
    padding: 28
    height: Math.min(implicitHeight, (parent ? parent.height : implicitHeight) - 40)

    onOpened: article.markRead()

    Binding {
        target: sheet.article
        property: "dark"
        value: Theme.isDark
    }

    Connections {
        target: sheet.article
        function onDismissRequested() { sheet.close() }
    }

    ColumnLayout {
        implicitWidth: sheet.sheetWidth
        width: parent ? parent.width : implicitWidth
        height: parent ? parent.height : implicitHeight
        spacing: Theme.spacingGroup

        RowLayout {
            objectName: "articleHeader"
            spacing: Theme.spacingRelaxed
            ArticleBadge {
                image: sheet.article.badgeImage
                accentKey: sheet.article.accentKey
                size: 30
            }
            StyledText {
                text: sheet.article.dayText
                color: Theme.secondaryLabel
            }
        }

        ScrollView {
            id: scroll
            objectName: "articleScroll"
            Layout.fillWidth: true
            Layout.fillHeight: true
            Layout.preferredHeight: parts.implicitHeight
            contentWidth: availableWidth

            ColumnLayout {
                id: parts
                width: scroll.availableWidth
                spacing: Theme.spacingGroup

                Text {
                    readonly property font base: Theme.titleFont(20, "title2")
                    Layout.fillWidth: true
                    objectName: "articleTitle"
                    text: sheet.article.title
                    textFormat: Text.PlainText
                    wrapMode: Text.WordWrap
                    color: Theme.petrolDeep
                    font.family: base.family
                    font.pixelSize: base.pixelSize
                    font.weight: Font.Black
                    Accessible.role: Accessible.Heading
                    Accessible.name: text
                }

                ReasonChips {
                    Layout.fillWidth: true
                    Layout.preferredHeight: implicitHeight
                    visible: sheet.article.reasons.length > 0
                    reasons: sheet.article.reasons
                }

                // A column, not a layout: each paragraph's height follows its wrapped lines
                // at the width it is given, so the next one starts below its last line.
                Column {
                    objectName: "articleParagraphs"
                    Layout.fillWidth: true
                    spacing: Theme.spacingRelaxed
                    Repeater {
                        model: sheet.article.paragraphs
                        StyledText {
                            required property string modelData
                            width: parent.width
                            text: modelData
                            wrapMode: Text.WordWrap
                        }
                    }
                }

                Rectangle {
                    Layout.fillWidth: true
                    implicitHeight: Theme.strokeHairline
                    color: Theme.separator
                }

                RowLayout {
                    objectName: "sourceRow"
                    Layout.fillWidth: true
                    visible: sheet.article.sourceText !== ""
                    spacing: Theme.spacingNormal
                    StyledText {
                        text: sheet.article.sourceText
                        textStyle: "callout"
                        color: Theme.secondaryLabel
                        wrapMode: Text.WordWrap
                        Layout.maximumWidth: parts.width * 0.6
                    }
                    StyledText {
                        objectName: "sourceLink"
                        visible: sheet.article.showsLink
                        textStyle: "callout"
                        textFormat: Text.StyledText
                        text: "<a href=\"source\">" + Texts.plain("news.openSource") + "</a>"
                        linkColor: Theme.petrol
                        onLinkActivated: sheet.article.openSource()
                        HoverHandler { cursorShape: Qt.PointingHandCursor }
                        Accessible.role: Accessible.Link
                        Accessible.name: Texts.plain("news.openSource")
                    }
                    Item { Layout.fillWidth: true }
                }

                ColumnLayout {
                    objectName: "trackedList"
                    Layout.fillWidth: true
                    visible: sheet.article.tracked.length > 0
                    spacing: Theme.spacingRelaxed
                    RowLayout {
                        spacing: Theme.spacingSmall
                        Symbol { name: "checkmark.circle.fill"; color: Theme.petrol; textStyle: "callout" }
                        StyledText { text: Texts.plain("news.alreadyTracked"); color: Theme.petrol; textStyle: "callout" }
                    }
                    Repeater {
                        model: sheet.article.tracked
                        AbstractButton {
                            id: trackedRow
                            required property var modelData
                            objectName: "tracked." + modelData.trackerId
                            Layout.fillWidth: true
                            implicitHeight: rowContent.implicitHeight
                            hoverEnabled: true
                            Accessible.name: modelData.statusText
                            onClicked: sheet.article.openTracked(modelData.trackerId)
                            background: Item {}
                            contentItem: RowLayout {
                                id: rowContent
                                spacing: Theme.spacingNormal
                                ThingLine {
                                    Layout.fillWidth: true
                                    trackerId: trackedRow.modelData.trackerId
                                    category: trackedRow.modelData.category
                                    categoryName: trackedRow.modelData.categoryName
                                    symbol: trackedRow.modelData.symbol
                                    status: trackedRow.modelData.status
                                    statusText: trackedRow.modelData.statusText
                                    namesUser: true
                                }
                                Symbol { name: "chevron.right"; color: Theme.tertiaryLabel; textStyle: "callout" }
                            }
                        }
                    }
                }
            }
        }

        RowLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingNormal
            ActionButton {
                objectName: "addButton"
                visible: sheet.article.showsAdd
                answerRole: sheet.article.addIsProminent ? "default" : ""
                text: sheet.article.addText
                onClicked: sheet.article.addSuggestion()
            }
            Item { Layout.fillWidth: true }
            ActionButton {
                objectName: "closeButton"
                answerRole: "cancel"
                text: Texts.plain("action.close")
                onClicked: sheet.close()
            }
        }
    }
}
