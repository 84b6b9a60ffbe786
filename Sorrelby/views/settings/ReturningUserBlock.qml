import QtQuick
import QtQuick.Layouts
import Sorrelby

// For a user whose book is empty, as on a new computer (shown while
// AppModel.showsReturningUser()): the way back to their backup, which opens the backup
// tab with the wizard.
ColumnLayout {
    id: block

    readonly property BackupInvitation invitation: BackupInvitation { model: AppModel }

    width: Math.min(320, implicitWidth)
    spacing: Theme.spacingSmall

    StyledText {
        Layout.fillWidth: true
        Layout.maximumWidth: 320
        horizontalAlignment: Text.AlignHCenter
        text: Texts.plain("backup.returningTitle")
        textStyle: "headline"
        wrapMode: Text.WordWrap
    }
    StyledText {
        Layout.fillWidth: true
        Layout.maximumWidth: 320
        horizontalAlignment: Text.AlignHCenter
        text: Texts.plain("backup.returningText")
        textStyle: "callout"
        color: Theme.secondaryLabel
        wrapMode: Text.WordWrap
    }
    ActionButton {
        objectName: "returning"
        Layout.alignment: Qt.AlignHCenter
        Layout.topMargin: Theme.spacingTight
        text: Texts.plain("backup.returning")
        onClicked: block.invitation.openWizard()
    }
}
