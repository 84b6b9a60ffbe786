import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// A settings tab's form: its sections one under another, 520 points wide and as high
// as the smaller of `preferredHeight` and the screens' limit; taller content scrolls.
ScrollView {
    id: form

    property real preferredHeight: 540
    default property alias sections: column.data

    implicitWidth: SettingsLayout.tabWidth
    implicitHeight: SettingsLayout.tabHeight(preferredHeight)
    contentWidth: availableWidth
    clip: true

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
