import QtQuick
import Sorrelby

// One of the program's pictures by name, fitted in its frame keeping its proportions;
// nothing at all when there is no such picture.
Image {
    property string name

    source: name === "" ? "" : "image://illustration/" + name
    sourceSize: Qt.size(Math.max(1, Math.ceil(width * Screen.devicePixelRatio)),
                        Math.max(1, Math.ceil(height * Screen.devicePixelRatio)))
    fillMode: Image.PreserveAspectFit
    smooth: true
    Accessible.ignored: true
}
