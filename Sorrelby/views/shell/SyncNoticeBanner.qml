import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The one place that tells the user their backup needs them: an icon, what happened,
// a button to the backup settings and, except for a mass deletion, a button that
// hides this notice. Takes no room at all while nothing is to be shown. A wide row
// when the text keeps 260 points, else a column with the button under the text.
Item {
    id: banner

    // The banner's state (SyncNoticeBannerState); the program's by default.
    property QtObject notices: SyncNotices
    // Outer space around the banner: top, leading, bottom, trailing.
    property real topInset: 0
    property real leadingInset: 0
    property real bottomInset: 0
    property real trailingInset: 0

    readonly property bool shown: notices !== null && notices.shown
    readonly property int hInset: Math.round(Theme.scaled(Theme.spacingInset))
    readonly property int vInset: Math.round(Theme.scaled(Theme.spacingRelaxed))

    objectName: "syncNotice"
    visible: shown
    implicitWidth: shown ? fits.implicitWidth + 2 * hInset + leadingInset + trailingInset : 0
    implicitHeight: shown ? fits.implicitHeight + 2 * vInset + topInset + bottomInset : 0

    Accessible.role: Accessible.Grouping
    Accessible.name: shown ? Texts.plain(notices.textKey) : ""

    component NoticeIcon: Symbol {
        name: "exclamationmark.arrow.triangle.2.circlepath"
        textStyle: "title3"
        color: Theme.petrol
    }
    component NoticeText: StyledText {
        text: banner.shown ? Texts.plain(banner.notices.textKey) : ""
        textStyle: "callout"
        wrapMode: Text.WordWrap
    }
    component SeeButton: Button {
        objectName: "syncNoticeSee"
        text: Texts.plain("sync.notice.see")
        font: Theme.font("callout")
        Accessible.name: text
        onClicked: banner.notices.openSettings()
    }
    component CloseButton: AbstractButton {
        id: closeButton
        objectName: "syncNoticeClose"
        visible: banner.shown && banner.notices.dismissible
        readonly property int symbolSide: Math.round(Theme.font("callout").pixelSize)
        implicitWidth: Math.max(Math.round(Theme.scaled(22)), symbolSide)
        implicitHeight: implicitWidth
        Accessible.name: Texts.plain("action.close")
        ToolTip.text: Texts.plain("action.close")
        ToolTip.visible: hovered
        ToolTip.delay: 600
        hoverEnabled: true
        contentItem: Item {
            Symbol {
                x: Math.round((parent.width - width) / 2)
                y: Math.round((parent.height - height) / 2)
                name: "xmark"
                textStyle: "callout"
                color: Theme.secondaryLabel
                opacity: closeButton.down ? 0.6 : 1
            }
        }
        onClicked: banner.notices.dismiss()
    }

    Rectangle {
        x: banner.leadingInset
        y: banner.topInset
        width: banner.width - banner.leadingInset - banner.trailingInset
        height: banner.height - banner.topInset - banner.bottomInset
        radius: Math.round(Theme.scaled(Theme.radiusLarge))
        color: Qt.rgba(Theme.petrol.r, Theme.petrol.g, Theme.petrol.b, 0.08)
    }

    FirstThatFits {
        id: fits
        x: banner.leadingInset + banner.hInset
        y: banner.topInset + banner.vInset
        width: Math.max(0, banner.width - banner.leadingInset - banner.trailingInset - 2 * banner.hInset)

        RowLayout {
            objectName: "syncNoticeWide"
            spacing: Math.round(Theme.scaled(Theme.spacingLarge))
            NoticeIcon {}
            NoticeText {
                Layout.fillWidth: true
                Layout.minimumWidth: Math.round(Theme.scaled(260))
                Layout.preferredWidth: Math.round(Theme.scaled(260))
            }
            SeeButton {}
            CloseButton {}
        }
        ColumnLayout {
            objectName: "syncNoticeNarrow"
            spacing: Math.round(Theme.scaled(Theme.spacingNormal))
            RowLayout {
                Layout.fillWidth: true
                spacing: Math.round(Theme.scaled(Theme.spacingRelaxed))
                NoticeIcon { Layout.alignment: Qt.AlignTop }
                NoticeText { Layout.fillWidth: true; Layout.alignment: Qt.AlignTop }
                CloseButton { Layout.alignment: Qt.AlignTop }
            }
            SeeButton {}
        }
    }
}
