import QtQuick
import QtQuick.Controls
import Sorrelby

// The user's long calendar events under the month names: a title block over the thing
// column, then a grey capsule per event on its line, its title inside, after or before
// it when there is room. A click selects the event, a double click opens it.
Item {
    id: band

    property YearFriezeModel frieze: null

    Column {
        x: 14
        y: 7
        width: 222 - 14
        spacing: 1
        Accessible.role: Accessible.StaticText
        Accessible.name: agendas.text + ", " + legend.text

        StyledText {
            id: agendas
            width: parent.width
            text: Texts.plain("year.agendas")
            textStyle: "callout"
            weight: Font.DemiBold
            maximumLineCount: 1
            elide: Text.ElideRight
            Accessible.ignored: true
        }
        StyledText {
            id: legend
            width: parent.width
            text: Texts.plain("year.legendEvents")
            textStyle: "caption"
            color: Theme.secondaryLabel
            maximumLineCount: 1
            elide: Text.ElideRight
            Accessible.ignored: true
        }
    }

    Repeater {
        model: band.frieze ? band.frieze.events : []
        delegate: Item {
            id: span
            required property var modelData

            objectName: "yearEvent." + modelData.id
            x: 230 + modelData.left
            y: modelData.y
            width: modelData.right - modelData.left
            height: 14

            Rectangle {
                anchors.fill: parent
                radius: height / 2
                color: Theme.agendaGrey
                border.width: Theme.strokeHairline
                border.color: Qt.rgba(Theme.secondaryLabel.r, Theme.secondaryLabel.g, Theme.secondaryLabel.b, 0.35)
            }

            StyledText {
                visible: span.modelData.titleKind === YearFriezeModel.Inside
                anchors.centerIn: parent
                width: Math.min(implicitWidth, parent.width - 10)
                text: span.modelData.title
                textStyle: "caption2"
                maximumLineCount: 1
                elide: Text.ElideRight
                Accessible.ignored: true
            }

            // A title outside the capsule: seen by no one but the eye, clicks pass through.
            StyledText {
                visible: span.modelData.titleX >= 0
                x: span.modelData.titleX - span.modelData.left
                height: 14
                verticalAlignment: Text.AlignVCenter
                text: span.modelData.title
                textStyle: "caption2"
                maximumLineCount: 1
                Accessible.ignored: true
            }

            Accessible.role: Accessible.Button
            Accessible.name: modelData.accessibleLabel

            HoverHandler { id: hover }
            ToolTip.visible: hover.hovered
            ToolTip.text: modelData.tooltip
            ToolTip.delay: 600

            ItemClicks {
                choose: () => band.frieze.selectEvent(span.modelData.id)
                open: () => band.frieze.openEvent(span.modelData.id)
            }

            AgendaItem {
                selection: ({kind: "event", id: span.modelData.id})
                eventId: span.modelData.id
                cornerRadius: 7
            }
        }
    }

    Rectangle {
        anchors.bottom: parent.bottom
        width: parent.width
        height: Theme.strokeHairline
        color: Qt.rgba(Theme.secondaryLabel.r, Theme.secondaryLabel.g, Theme.secondaryLabel.b, 0.08)
    }
}
