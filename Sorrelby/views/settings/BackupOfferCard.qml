import QtQuick
import QtQuick.Layouts
import Sorrelby

// The card that offers backup to a user with enough things and no backup, in the pile
// panel and the to-do list (they show it while AppModel.shouldOfferBackup()): what
// backup does, then a decline that says when it is the last one, and the acceptance.
Rectangle {
    id: card

    readonly property BackupInvitation invitation: BackupInvitation { model: AppModel }

    implicitWidth: 320
    implicitHeight: column.implicitHeight + 2 * Theme.spacingInset
    radius: Theme.radiusLarge
    color: Theme.paper
    border.width: Theme.strokeHairline
    border.color: Theme.creamDeep

    ColumnLayout {
        id: column
        x: Theme.spacingInset
        y: Theme.spacingInset
        width: card.width - 2 * Theme.spacingInset
        spacing: Theme.spacingNormal

        RowLayout {
            spacing: Theme.spacingNormal
            Symbol {
                name: "lock.shield"
                color: Theme.petrol
                textStyle: "headline"
            }
            StyledText {
                Layout.fillWidth: true
                text: Texts.plain("backup.offer.title")
                textStyle: "headline"
                wrapMode: Text.WordWrap
            }
        }
        StyledText {
            Layout.fillWidth: true
            text: Texts.plain("backup.offer.text")
            color: Theme.secondaryLabel
            wrapMode: Text.WordWrap
        }
        // The acceptance at the right; the decline beside it, or under it when the
        // card is too narrow for both.
        Flow {
            Layout.fillWidth: true
            Layout.topMargin: Theme.spacingHairline
            spacing: Theme.spacingNormal
            layoutDirection: Qt.RightToLeft
            ActionButton {
                objectName: "accept"
                answerRole: "default"
                text: Texts.plain("backup.offer.accept")
                onClicked: card.invitation.accept()
            }
            ActionButton {
                objectName: "decline"
                text: card.invitation.declineText
                onClicked: card.invitation.decline()
            }
        }
    }
}
