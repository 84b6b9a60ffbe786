import QtQuick
import QtQuick.Shapes
import Sorrelby

// The cloud around a planned block, in its own bounds: the paper beneath when it
// covers what lies under it, then the colour's soft fill, then its outline. The path
// is computed again on a change of size only.
Shape {
    id: cloud

    property color color: Theme.paletteTeal
    property bool covers: false

    readonly property var drawing: Clouds.planned()
    readonly property string path: Clouds.path(0, 0, width, height)

    Accessible.ignored: true

    ShapePath {
        fillColor: cloud.covers ? Theme.paper : "transparent"
        strokeColor: "transparent"
        strokeWidth: -1
        fillRule: ShapePath.WindingFill
        PathSvg { path: cloud.path }
    }
    ShapePath {
        fillColor: Qt.rgba(cloud.color.r, cloud.color.g, cloud.color.b, cloud.drawing.fillOpacity)
        strokeColor: "transparent"
        strokeWidth: -1
        fillRule: ShapePath.WindingFill
        PathSvg { path: cloud.path }
    }
    ShapePath {
        fillColor: "transparent"
        strokeColor: Qt.rgba(cloud.color.r, cloud.color.g, cloud.color.b, cloud.drawing.lineOpacity)
        strokeWidth: cloud.drawing.line
        capStyle: ShapePath.FlatCap
        joinStyle: ShapePath.MiterJoin
        miterLimit: 10
        PathSvg { path: cloud.path }
    }
}
