import QtQuick
import QtQuick.Shapes
import Sorrelby

// The hand-drawn arrow of a margin note, stroked in coralText, in its own frame.
Shape {
    id: arrow

    property color color: Theme.coralText

    Accessible.ignored: true

    ShapePath {
        strokeColor: arrow.color
        strokeWidth: Theme.strokeBold
        fillColor: "transparent"
        capStyle: ShapePath.RoundCap
        joinStyle: ShapePath.RoundJoin
        miterLimit: 10
        PathSvg { path: Items.noteArrowPath(arrow.width, arrow.height) }
    }
}
