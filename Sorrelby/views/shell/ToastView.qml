import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// One toast: a check mark and what happened, on a dark rounded bar, with a button to
// undo (or redo) it and a button to close it. Its text grows with the user's text size
// up to the third accessibility size. At the standard sizes everything stays on one
// row and the message wraps; at the accessibility sizes a message too long for the row
// puts the buttons under it, at the trailing end.
Item {
    id: toastView

    property var model: AppModel
    // The shown text (masked while names are hidden).
    property string text
    // UiState.ToastButton.
    property int button: UiState.NoButton
    // True once the toast is going: its buttons no longer act.
    property bool leaving: false

    readonly property string cap: "accessibility3"
    readonly property int gap: Math.round(Theme.scaled(14, cap))
    readonly property int sideInset: Math.round(Theme.scaled(18, cap))
    readonly property int endInset: Math.round(Theme.scaled(11, cap))
    // The row's natural width, whether or not it is the arrangement shown.
    readonly property real rowWidth: Math.ceil(naturalRow) + 1

    implicitWidth: rowWidth + 2 * sideInset
    implicitHeight: (arrangement.item ? arrangement.item.implicitHeight : 0) + 2 * endInset

    component MessagePart: RowLayout {
        spacing: toastView.gap
        Accessible.role: Accessible.StaticText
        Accessible.name: toastView.text
        readonly property real side: Math.round(Theme.font("body", -1, toastView.cap).pixelSize * 1.1)
        Symbol {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Math.max(0, Math.round((message.fontMetrics.height - parent.side) / 2))
            name: "checkmark.circle.fill"
            color: Theme.toastAccent
            width: parent.side
            height: parent.side
            sourceSize: Qt.size(parent.side, parent.side)
        }
        StyledText {
            id: message
            readonly property FontMetrics fontMetrics: FontMetrics { font: message.font }
            objectName: "toastMessage"
            Layout.fillWidth: true
            Layout.alignment: Qt.AlignTop
            text: toastView.text
            textStyle: "body"
            capAt: toastView.cap
            color: Theme.onToast
            wrapMode: Text.WordWrap
            Accessible.ignored: true
        }
    }

    component ButtonPart: RowLayout {
        spacing: toastView.gap
        AbstractButton {
            objectName: "toastAction"
            visible: toastView.button !== UiState.NoButton
            enabled: !toastView.leaving
            text: Texts.plain(toastView.button === UiState.RedoButton ? "toast.redo" : "toast.undo")
            font: Theme.font("body", Font.DemiBold, toastView.cap)
            Accessible.name: text
            contentItem: Text {
                text: parent.text
                font: parent.font
                textFormat: Text.PlainText
                color: Theme.toastAccent
                opacity: parent.down ? 0.6 : 1
            }
            onClicked: {
                if (toastView.button === UiState.RedoButton)
                    toastView.model.redoFromToast()
                else
                    toastView.model.undoFromToast()
            }
        }
        AbstractButton {
            id: closeButton
            objectName: "toastClose"
            enabled: !toastView.leaving
            readonly property int frame: Math.round(Theme.scaled(24, toastView.cap))
            readonly property int symbolSide: Math.round(Theme.font("caption1", Font.Bold, toastView.cap).pixelSize)
            implicitWidth: Math.max(frame, symbolSide)
            implicitHeight: Math.max(frame, symbolSide)
            Accessible.name: Texts.plain("action.close")
            ToolTip.text: Texts.plain("action.close")
            ToolTip.visible: hovered
            ToolTip.delay: 600
            hoverEnabled: true
            contentItem: Item {
                Symbol {
                    x: Math.round((parent.width - width) / 2)
                    y: Math.round((parent.height - height) / 2)
                    name: "xmark"
                    color: Theme.onToast
                    opacity: 0.7
                    width: closeButton.symbolSide
                    height: closeButton.symbolSide
                    sourceSize: Qt.size(closeButton.symbolSide, closeButton.symbolSide)
                }
            }
            onClicked: toastView.model.closeToast()
        }
    }

    // Black at 20 %, 4 down: the bar's shadow.
    Rectangle {
        anchors.fill: bar
        anchors.topMargin: Theme.spacingTight
        anchors.bottomMargin: -4
        radius: bar.radius
        color: "#000000"
        opacity: 0.2
    }

    Rectangle {
        id: bar
        anchors.fill: parent
        radius: Math.round(Theme.scaled(22, toastView.cap))
        color: Theme.toast
    }

    // The single row's natural width, message unwrapped.
    TextMetrics { id: messageMetrics; font: Theme.font("body", -1, toastView.cap); text: toastView.text }
    TextMetrics {
        id: actionMetrics
        font: Theme.font("body", Font.DemiBold, toastView.cap)
        text: toastView.button === UiState.NoButton ? "" : Texts.plain(toastView.button === UiState.RedoButton ? "toast.redo" : "toast.undo")
    }
    readonly property real naturalRow: Math.round(Theme.font("body", -1, cap).pixelSize * 1.1) + gap
        + messageMetrics.advanceWidth + gap
        + (button === UiState.NoButton ? 0 : actionMetrics.advanceWidth + gap)
        + Math.round(Theme.scaled(24, cap))

    Component {
        id: singleRow
        RowLayout {
            spacing: toastView.gap
            MessagePart { Layout.fillWidth: true }
            ButtonPart { Layout.alignment: Qt.AlignVCenter }
        }
    }

    Component {
        id: rowOrColumn
        FirstThatFits {
            RowLayout {
                spacing: toastView.gap
                MessagePart { Layout.fillWidth: true }
                ButtonPart {}
            }
            ColumnLayout {
                spacing: Math.round(Theme.scaled(Theme.spacingNormal, toastView.cap))
                MessagePart { Layout.fillWidth: true }
                ButtonPart { Layout.alignment: Qt.AlignRight }
            }
        }
    }

    Loader {
        id: arrangement
        x: toastView.sideInset
        y: toastView.endInset
        width: toastView.width - 2 * toastView.sideInset
        sourceComponent: Theme.isAccessibilitySize ? rowOrColumn : singleRow
        onLoaded: item.width = Qt.binding(() => arrangement.width)
    }
}
