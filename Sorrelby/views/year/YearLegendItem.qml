import QtQuick
import Sorrelby

// One mark of the year legend with its label: a call bar with its phone, a bar to do,
// a late bar, the appointment marker, a projected bar, or a long event's capsule.
Row {
    id: item

    // A YearFriezeModel.Mark: Call, Act, Late, Booked, Projected or Events.
    property int kind: YearFriezeModel.Act
    property string label

    spacing: Theme.spacingSmall

    Item {
        width: 24
        height: 10
        anchors.verticalCenter: parent.verticalCenter

        Rectangle {
            visible: item.kind !== YearFriezeModel.Booked
            anchors.fill: parent
            radius: height / 2
            color: item.kind === YearFriezeModel.Late ? Theme.coral : item.kind === YearFriezeModel.Events ? Theme.agendaGrey : Theme.petrol
            opacity: item.kind === YearFriezeModel.Projected ? 0.3 : 1
            border.width: item.kind === YearFriezeModel.Events ? 1 : 0
            border.color: Qt.rgba(Theme.secondaryLabel.r, Theme.secondaryLabel.g, Theme.secondaryLabel.b, 0.35)

            Symbol {
                visible: item.kind === YearFriezeModel.Call
                name: "phone.fill"
                points: 8
                color: Theme.onColor
                x: 4
                anchors.verticalCenter: parent.verticalCenter
            }
        }
        Rectangle {
            visible: item.kind === YearFriezeModel.Booked
            width: 12
            height: 12
            radius: height / 2
            anchors.centerIn: parent
            color: Theme.petrol
            border.width: Theme.strokeBold
            border.color: Theme.paper
        }
    }

    StyledText {
        anchors.verticalCenter: parent.verticalCenter
        text: item.label
        textStyle: "caption"
        color: Theme.secondaryLabel
    }
}
