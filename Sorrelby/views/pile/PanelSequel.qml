import QtQuick
import Sorrelby

// The line under a pile card that depends on the pile's view: when the thing comes
// back (planned), when it was last done (estimated). Takes no room without one.
RunsText {
    id: sequel

    property string trackerId
    property string view: AppModel.panelView
    property int revision: 0

    text: revision >= 0 ? Pile.sequel(trackerId, view, Theme.isDark) : ""
    visible: text !== ""
}
