import QtQuick
import Sorrelby

// One row of the pile's list (a delegate of PileListModel): the highlighted thing as the
// full card, growing in from 96 %, any other thing as the compact card, each dragged
// onto the week from the pile with the row's clicks and menu; or a done item.
Item {
    id: row

    required property string key
    required property int kind
    required property string trackerId
    required property bool full

    implicitHeight: loader.item ? loader.item.implicitHeight : 0
    height: implicitHeight

    // Under a thing's card: its clicks and menu, and its drag onto the week, made while
    // the pointer is over the row (it grabs its picture once shown); the card's buttons
    // keep their own clicks.
    ItemModifiers {
        enabled: row.kind === PileListModel.Entry
        visible: enabled
        trackerId: row.trackerId
    }
    HoverHandler { id: hover }
    Loader {
        anchors.fill: parent
        active: row.kind === PileListModel.Entry && hover.hovered
        sourceComponent: WeekDrag {
            trackerId: row.trackerId
            fromPanel: true
        }
    }

    Loader {
        id: loader
        width: row.width
        sourceComponent: row.kind === PileListModel.Done ? doneRow : row.full ? fullCard : compactCard
    }

    Component {
        id: fullCard
        PileCard {
            id: card
            trackerId: row.trackerId
            width: row.width
            opacity: 0
            scale: 0.96
            Component.onCompleted: grow.start()
            ParallelAnimation {
                id: grow
                NumberAnimation { target: card; property: "opacity"; to: 1; duration: Theme.spring.duration; easing.type: Theme.spring.easing }
                NumberAnimation { target: card; property: "scale"; to: 1; duration: Theme.spring.duration; easing.type: Theme.spring.easing }
            }
        }
    }
    Component {
        id: compactCard
        CompactCard {
            trackerId: row.trackerId
            width: row.width
        }
    }
    Component {
        id: doneRow
        DoneRow {
            width: row.width
            readonly property PileCardModel pileModel: PileCardModel { doneId: row.key; dark: Theme.isDark }
            readonly property PanelModel panelModel: PanelModel {}
            item: pileModel.doneItem
            chosenTrackerId: AppModel.chosenTrackerId
            chosenDoneItem: panelModel.chosenDoneItem
        }
    }
}
