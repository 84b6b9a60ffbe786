import QtQuick
import Sorrelby

// The label on the leading side of a settings row, on its control's line: it takes the
// width the control leaves, wraps at word boundaries, and is centred on the control.
StyledText {
    objectName: "rowLabel"
    anchors.verticalCenter: parent ? parent.verticalCenter : undefined
    verticalAlignment: Text.AlignVCenter
    wrapMode: Text.WordWrap
}
