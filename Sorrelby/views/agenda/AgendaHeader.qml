import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The agenda's header: the period's title in the screen-title font, the previous and
// next buttons, the today button while the period does not hold today, and the four
// modes.
Item {
    id: header

    property var screenState: null
    property bool isCompact: false

    implicitHeight: row.implicitHeight + (isCompact ? 12 : 20)

    RowLayout {
        id: row
        anchors.fill: parent
        anchors.leftMargin: header.isCompact ? 12 : 20
        anchors.rightMargin: header.isCompact ? 12 : 20
        spacing: Theme.spacingNormal

        // The title whole where it fits; else with abbreviated names, in a smaller size
        // as far as needed; cut with an ellipsis only past that.
        FirstThatFits {
            id: title
            objectName: "agendaTitle"
            readonly property string text: header.screenState ? header.screenState.title : ""
            readonly property string shortText: header.screenState ? header.screenState.shortTitle : ""
            readonly property int size: header.isCompact ? 20 : 24
            Layout.fillWidth: true
            Layout.minimumWidth: 60
            Layout.preferredWidth: implicitWidth
            Accessible.role: Accessible.Heading
            Accessible.name: text

            Text {
                objectName: "agendaTitleWhole"
                text: title.text
                font: Theme.titleFont(title.size, "title2")
                color: Theme.label
                textFormat: Text.PlainText
                Accessible.ignored: true
            }
            Text {
                objectName: "agendaTitleShort"
                anchors.verticalCenter: parent.verticalCenter
                text: title.shortText
                font: Theme.titleFont(title.size, "title2")
                // Smaller before it is cut.
                fontSizeMode: Text.HorizontalFit
                minimumPixelSize: Math.round(font.pixelSize * 0.7)
                color: Theme.label
                elide: Text.ElideRight
                textFormat: Text.PlainText
                Accessible.ignored: true
            }
        }

        StyledToolButton {
            objectName: "previousButton"
            Accessible.name: Texts.plain("agenda.previous")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: Accessible.name
            contentItem: Symbol { name: "chevron.left"; textStyle: "body"; color: Theme.label }
            onClicked: header.screenState.previous()
        }
        StyledButton {
            objectName: "todayButton"
            visible: header.screenState !== null && !header.screenState.showsToday
            text: Texts.plain("agenda.today")
            Accessible.name: text
            onClicked: header.screenState.showToday()
        }
        StyledToolButton {
            objectName: "nextButton"
            Accessible.name: Texts.plain("agenda.next")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            ToolTip.text: Accessible.name
            contentItem: Symbol { name: "chevron.right"; textStyle: "body"; color: Theme.label }
            onClicked: header.screenState.next()
        }

        // The modes, side by side.
        Rectangle {
            Layout.leftMargin: Theme.spacingNormal
            implicitWidth: modes.implicitWidth + 4
            implicitHeight: modes.implicitHeight + 4
            radius: Theme.controlRadius
            color: Theme.cream
            border.width: Theme.strokeHairline
            border.color: Theme.separator
            Row {
                id: modes
                anchors.centerIn: parent
                spacing: Theme.spacingHairline
                Repeater {
                    model: header.screenState ? header.screenState.modes : []
                    delegate: Rectangle {
                        id: modeButton
                        required property var modelData
                        readonly property bool current: AppModel.agendaMode === modelData.kind
                        objectName: "mode-" + modelData.mode
                        width: label.implicitWidth + 20
                        height: label.implicitHeight + 8
                        radius: Theme.radiusMedium
                        color: current ? Theme.paper : modeHover.hovered ? Theme.creamDeep : "transparent"
                        border.width: current ? 1 : 0
                        border.color: Theme.separator
                        Accessible.role: Accessible.RadioButton
                        Accessible.name: modelData.title
                        Accessible.checked: current
                        Accessible.onPressAction: AppModel.agendaMode = modelData.kind
                        StyledText {
                            id: label
                            anchors.centerIn: parent
                            text: modeButton.modelData.title
                            textStyle: "subheadline"
                            weight: modeButton.current ? Font.DemiBold : Font.Normal
                            color: modeButton.current ? Theme.label : Theme.secondaryLabel
                        }
                        HoverHandler { id: modeHover }
                        TapHandler { onTapped: AppModel.agendaMode = modeButton.modelData.kind }
                    }
                }
            }
        }
    }
}
