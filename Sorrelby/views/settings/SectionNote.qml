import QtQuick
import Sorrelby

// The note under a section of a settings tab: its text as given (never looked up),
// small and dimmed, wrapped over as many lines as it needs.
StyledText {
    textStyle: "caption"
    color: Theme.secondaryLabel
    wrapMode: Text.WordWrap
}
