import QtQuick
import Sorrelby

// The line under a pile card that depends on the pile's view: when the thing comes
// back (planned), when it was last done (estimated). Takes no room without one.
RunsText {
    id: sequel

    property string trackerId
    property int view: AppModel.panelView
    readonly property PileCardModel pileModel: PileCardModel {
        trackerId: sequel.trackerId
        view: sequel.view
        dark: Theme.isDark
    }

    text: pileModel.sequel
    visible: text !== ""
}
