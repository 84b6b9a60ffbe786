import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The news screen: a header, the country and profile strips, then the articles the
// search keeps as one wide card and a grid below it, or a notice when there are none.
// A click chooses a card, a double click or Return opens its article; the arrows walk
// the cards with the wide card alone in the first row.
FocusScope {
    id: view

    readonly property NewsScreen screen: NewsScreen { model: AppModel; newsReader: NewsReader }
    readonly property var shownIds: screen.articles.ids

    // The arrows over the shown cards: the wide card alone in the first row, then rows
    // of `columnCount`.
    function walk(key) {
        const ids = shownIds
        if (ids.length === 0)
            return false
        const columns = screen.columnCount
        const at = ids.indexOf(screen.chosen)
        const sideways = key === Qt.Key_Left || key === Qt.Key_Right
        if (at < 0) {
            if (sideways && columns < 2)
                return false
            screen.choose(ids[0])
            return true
        }
        let next = -1
        if (key === Qt.Key_Down)
            next = at === 0 ? 1 : at + columns
        else if (key === Qt.Key_Up)
            next = at === 0 ? -1 : at <= columns ? 0 : at - columns
        else if (sideways && at > 0 && columns > 1) {
            const column = (at - 1) % columns
            if (key === Qt.Key_Left && column > 0)
                next = at - 1
            else if (key === Qt.Key_Right && column < columns - 1)
                next = at + 1
        }
        if (next < 0 || next >= ids.length)
            return true
        screen.choose(ids[next])
        return true
    }

    // The shown card of an article, or null.
    function shownCard(id) {
        for (const holder of [hero, grid]) {
            for (let i = 0; i < holder.children.length; ++i) {
                const item = holder.children[i]
                if (item.visible && item.objectName === "card." + id)
                    return item
            }
        }
        return null
    }

    // Scrolls the chosen card into view.
    function reveal() {
        const item = shownCard(screen.chosen)
        if (!item)
            return
        const top = item.mapToItem(scroller.contentItem, 0, 0).y
        const flick = scroller.contentItem
        if (top < flick.contentY)
            flick.contentY = Math.max(0, top - 24)
        else if (top + item.height > flick.contentY + scroller.height)
            flick.contentY = Math.min(flick.contentHeight - scroller.height, top + item.height - scroller.height + 24)
    }

    focus: true
    Keys.onPressed: (event) => {
        if (event.key === Qt.Key_Return || event.key === Qt.Key_Enter) {
            if (screen.chosen !== "" && shownIds.indexOf(screen.chosen) >= 0)
                screen.openFromKeyboard(screen.chosen)
            event.accepted = true
        } else if ([Qt.Key_Up, Qt.Key_Down, Qt.Key_Left, Qt.Key_Right].indexOf(event.key) >= 0) {
            event.accepted = walk(event.key)
            if (event.accepted)
                Qt.callLater(reveal)
        }
    }

    Rectangle {
        anchors.fill: parent
        color: Qt.rgba(Theme.cream.r, Theme.cream.g, Theme.cream.b, 0.35)
    }

    ScrollView {
        id: scroller
        anchors.fill: parent
        contentWidth: availableWidth
        ScrollBar.vertical.policy: ScrollBar.AsNeeded

        Item {
            width: scroller.availableWidth
            implicitHeight: column.implicitHeight + 2 * Theme.spacingPage

            ColumnLayout {
                id: column
                objectName: "newsColumn"
                width: Math.min(parent.width, 1100) - 2 * Theme.spacingPage
                x: Math.round((parent.width - width) / 2)
                y: Theme.spacingPage
                spacing: Theme.spacingWide

                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Theme.spacingTight
                    Text {
                        Layout.fillWidth: true
                        text: Texts.plain("news.title")
                        textFormat: Text.PlainText
                        wrapMode: Text.WordWrap
                        font: Theme.titleFont(30, "largeTitle")
                        color: Theme.petrolDeep
                        Accessible.role: Accessible.Heading
                        Accessible.name: text
                    }
                    StyledText {
                        Layout.fillWidth: true
                        text: Texts.plain("news.subtitle")
                        color: Theme.secondaryLabel
                        wrapMode: Text.WordWrap
                    }
                }

                CountryStrip {
                    objectName: "countryStrip"
                    Layout.fillWidth: true
                    screen: view.screen
                }
                ProfileStrip {
                    objectName: "profileStrip"
                    Layout.fillWidth: true
                    screen: view.screen
                }

                // The first shown article, wide.
                Column {
                    id: hero
                    objectName: "hero"
                    Layout.fillWidth: true
                    visible: view.screen.body === NewsScreen.Articles
                    Repeater {
                        model: view.screen.articles
                        delegate: newsCard
                    }
                }

                // The other shown articles in columns.
                Item {
                    id: gridHolder
                    Layout.fillWidth: true
                    implicitHeight: grid.height
                    visible: view.screen.body === NewsScreen.Articles
                    onWidthChanged: view.screen.gridWidth = width

                    Grid {
                        id: grid
                        objectName: "grid"
                        width: parent.width
                        columns: view.screen.columnCount
                        columnSpacing: Theme.spacingGroup
                        rowSpacing: Theme.spacingGroup
                        verticalItemAlignment: Grid.AlignVCenter
                        readonly property real cellWidth: Math.max(10, (width - (columns - 1) * columnSpacing) / columns)
                        Repeater {
                            model: view.screen.articles
                            delegate: newsCard
                        }
                    }
                }

                ContentUnavailable {
                    objectName: "noResult"
                    Layout.fillWidth: true
                    Layout.topMargin: 40
                    Layout.bottomMargin: 40
                    visible: view.screen.body === NewsScreen.NoResult
                    symbol: "magnifyingglass"
                    title: Texts.plain("news.noResult")
                }

                ContentUnavailable {
                    objectName: "empty"
                    Layout.fillWidth: true
                    Layout.topMargin: 40
                    Layout.bottomMargin: 40
                    visible: view.screen.body === NewsScreen.Empty
                    symbol: "newspaper"
                    title: Texts.plain("news.empty")
                }
            }
        }
    }

    Component {
        id: newsCard
        ArticleCard {
            // Each repeater shows its own part of the list: the hero row 0, the grid the rest.
            readonly property bool inHero: parent !== null && parent.objectName === "hero"
            objectName: "card." + model.articleId
            articleId: model.articleId
            title: model.title
            summary: model.summary
            day: model.day
            reasons: model.reasons
            source: model.source
            accentKey: model.accentKey
            badgeImage: model.badgeImage
            unread: model.unread
            isChosen: model.chosen
            isHero: inHero
            visible: inHero ? index === 0 : index > 0
            width: !parent ? 0 : inHero ? parent.width : parent.cellWidth
            onChoose: view.screen.choose(articleId)
            onOpen: view.screen.open(articleId)
        }
    }
}
