import QtQuick
import QtQuick.Controls
import QtQuick.Layouts
import Sorrelby

// The about dialog: the program's icon, name and version, and the credits, which name
// the sister product with a link to its page. It comes to the front when shown;
// Escape and its close button close it.
ThemedWindow {
    id: about

    objectName: "aboutDialog"
    title: Texts.plain("menu.about")
    flags: Qt.Dialog
    visible: false
    width: Math.round(Theme.scaled(320))
    height: content.implicitHeight + 2 * margin
    minimumWidth: width
    maximumWidth: width
    minimumHeight: height
    maximumHeight: height

    readonly property real margin: Math.round(Theme.scaled(Theme.spacingWide))

    function present() {
        show()
        raise()
        requestActivate()
    }

    Shortcut {
        sequences: [StandardKey.Cancel]
        onActivated: about.close()
    }

    ColumnLayout {
        id: content
        x: about.margin
        y: about.margin
        width: about.width - 2 * about.margin
        spacing: Math.round(Theme.scaled(Theme.spacingNormal))

        Image {
            objectName: "aboutIcon"
            Layout.alignment: Qt.AlignHCenter
            Layout.preferredWidth: Math.round(Theme.scaled(64))
            Layout.preferredHeight: Math.round(Theme.scaled(64))
            sourceSize: Qt.size(Layout.preferredWidth, Layout.preferredHeight)
            fillMode: Image.PreserveAspectFit
            smooth: true
            source: ShellLayout.appIconSource
            Accessible.ignored: true
        }
        StyledText {
            objectName: "aboutName"
            Layout.alignment: Qt.AlignHCenter
            text: Texts.plain("app.name")
            textStyle: "title3"
            weight: Font.Bold
            Accessible.role: Accessible.Heading
        }
        StyledText {
            objectName: "aboutVersion"
            Layout.alignment: Qt.AlignHCenter
            text: Brand.version
            textStyle: "caption"
            color: Theme.secondaryLabel
        }
        Text {
            id: credits
            objectName: "aboutCredits"
            Layout.fillWidth: true
            Layout.topMargin: Math.round(Theme.scaled(Theme.spacingTight))
            horizontalAlignment: Text.AlignHCenter
            wrapMode: Text.WordWrap
            text: Brand.credits()
            textFormat: Text.RichText
            font: Theme.font("footnote")
            color: Theme.secondaryLabel
            linkColor: Theme.petrol
            onLinkActivated: (link) => Brand.open(link)
            Accessible.role: Accessible.StaticText
            Accessible.name: Texts.message("about.credits", ["Fennlight"])

            HoverHandler {
                cursorShape: credits.hoveredLink !== "" ? Qt.PointingHandCursor : Qt.ArrowCursor
            }
        }
        ActionButton {
            objectName: "aboutClose"
            Layout.alignment: Qt.AlignHCenter
            Layout.topMargin: Math.round(Theme.scaled(Theme.spacingNormal))
            text: Texts.plain("action.close")
            answerRole: "default"
            onClicked: about.close()
        }
    }
}
