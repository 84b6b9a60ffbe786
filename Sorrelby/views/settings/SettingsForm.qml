import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// A settings tab's form: its sections one under another, 520 points wide and as high
// as the smaller of `preferredHeight` and the screens' limit; taller content scrolls,
// with its scroll bar shown the whole time it does, so that what is below is not lost.
ScrollView {
    id: form

    property real preferredHeight: 540
    default property alias sections: column.data
    readonly property bool overflows: contentHeight > availableHeight + 0.5

    implicitWidth: SettingsLayout.tabWidth
    implicitHeight: SettingsLayout.tabHeight(preferredHeight)
    contentWidth: availableWidth
    clip: true
    ScrollBar.vertical.policy: overflows ? ScrollBar.AlwaysOn : ScrollBar.AlwaysOff
    // A handle that stands out from the window also in the dark appearance.
    ScrollBar.vertical.palette.mid: Theme.tertiaryLabel

    Item {
        width: form.availableWidth
        implicitHeight: column.implicitHeight + 2 * padding.height

        Item {
            id: padding
            width: 20
            height: 20
        }

        ColumnLayout {
            id: column
            x: padding.width
            y: padding.height
            width: parent.width - 2 * padding.width
            spacing: 18
        }
    }
}
