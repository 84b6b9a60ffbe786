import QtQuick
import QtQuick.Shapes
import Sorrelby

// The bookmark ribbon in its frame: a band with a V notch cut into its bottom edge,
// filled and stroked in one colour at their own opacities.
Shape {
    id: ribbon

    property color color: Theme.coral
    property real fillOpacity: 1
    property real strokeOpacity: 0
    property real strokeWidth: 1.5

    readonly property string path: Widgets.ribbonPath(width, height)

    Accessible.ignored: true

    ShapePath {
        fillColor: Qt.rgba(ribbon.color.r, ribbon.color.g, ribbon.color.b, ribbon.fillOpacity)
        strokeColor: ribbon.strokeOpacity > 0 ? Qt.rgba(ribbon.color.r, ribbon.color.g, ribbon.color.b, ribbon.strokeOpacity) : "transparent"
        strokeWidth: ribbon.strokeOpacity > 0 ? ribbon.strokeWidth : -1
        capStyle: ShapePath.FlatCap
        joinStyle: ShapePath.MiterJoin
        miterLimit: 10
        PathSvg { path: ribbon.path }
    }
}
