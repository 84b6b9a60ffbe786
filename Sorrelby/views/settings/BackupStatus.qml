import QtQuick
import QtQuick.Layouts
import Sorrelby

// The status line at the top of the backup tab: a symbol, the title and when the last
// backup succeeded (one element for accessibility: the title, then the detail), and
// the warning of data written by a newer version.
ColumnLayout {
    id: status

    required property BackupTab tab

    spacing: Theme.spacingRelaxed

    RowLayout {
        objectName: "backupStatus"
        Layout.fillWidth: true
        spacing: Theme.spacingRelaxed
        Accessible.role: Accessible.StaticText
        Accessible.name: status.tab.statusTitle
        Accessible.description: status.tab.statusDetail

        Symbol {
            Layout.alignment: Qt.AlignTop
            Layout.topMargin: Theme.spacingHairline
            name: status.tab.statusSymbol
            color: status.tab.statusColor === BackupTab.CoralText ? Theme.coralText : Theme.petrol
            textStyle: "title2"
        }
        ColumnLayout {
            Layout.fillWidth: true
            spacing: Theme.spacingHairline
            StyledText {
                Layout.fillWidth: true
                text: status.tab.statusTitle
                textStyle: "headline"
                wrapMode: Text.WordWrap
                Accessible.ignored: true
            }
            StyledText {
                objectName: "statusDetail"
                Layout.fillWidth: true
                text: status.tab.statusDetail
                color: Theme.secondaryLabel
                wrapMode: Text.WordWrap
                Accessible.ignored: true
            }
        }
    }
    BackupLabel {
        objectName: "updateWarning"
        Layout.fillWidth: true
        symbol: "exclamationmark.triangle"
        text: status.tab.updateWarning
        warning: true
    }
}
