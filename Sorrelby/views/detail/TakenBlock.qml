import QtQuick
import QtQuick.Layouts
import Sorrelby

// A block of the agenda that takes an hour of the choose-a-day form: its title and its
// time range on its tint (a thing's category colour, grey for a calendar event, the
// secondary colour for a done item). It takes no clicks.
Rectangle {
    id: taken

    // A ChooseDayBlockRow of the form state's rows.
    required property var block

    implicitWidth: row.implicitWidth + 2 * Math.round(Theme.scaled(Theme.spacingRelaxed))
    implicitHeight: row.implicitHeight + 2 * Math.round(Theme.scaled(Theme.spacingSmall))
    radius: Math.round(Theme.scaled(Theme.radiusRegular))
    color: {
        const kind = taken.block.kind
        const base = kind === ChooseDayState.Appointment ? Theme.categoryColor(taken.block.colorKey)
                   : kind === ChooseDayState.Done ? Theme.secondaryLabel : Theme.agendaGrey
        return Qt.rgba(base.r, base.g, base.b, kind === ChooseDayState.Appointment ? 0.2 : 0.12)
    }

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: Math.round(Theme.scaled(Theme.spacingRelaxed))
        anchors.rightMargin: Math.round(Theme.scaled(Theme.spacingRelaxed))
        anchors.topMargin: Math.round(Theme.scaled(Theme.spacingSmall))
        anchors.bottomMargin: Math.round(Theme.scaled(Theme.spacingSmall))
        spacing: Math.round(Theme.scaled(Theme.spacingSmall))
        StyledText {
            Layout.fillWidth: true
            text: taken.block.title
            textStyle: "callout"
            elide: Text.ElideRight
            maximumLineCount: 1
        }
        StyledText {
            text: taken.block.range
            textStyle: "callout"
            color: Theme.secondaryLabel
        }
    }
}
