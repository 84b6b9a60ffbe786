import QtQuick

// The open hand over a draggable item while the pointer hovers it; it goes with the
// hover, so no pointer is left behind.
HoverHandler {
    cursorShape: Qt.OpenHandCursor
}
