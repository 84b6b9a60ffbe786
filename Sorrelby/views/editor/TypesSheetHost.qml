import QtQuick
import Sorrelby

// least form until "the categories sheet and its host": the host of the categories
// sheet around the thing form's heading and kind menu. It shows nothing yet; the
// sheet's host replaces it, presenting the sheet while AppModel.typesSheet holds a
// mode and writing the kind it saved into `category`.
Item {
    // The form's kind, written when the sheet saves.
    property string category
    signal categoryChosen(string id)

    visible: false
    width: 0
    height: 0
}
