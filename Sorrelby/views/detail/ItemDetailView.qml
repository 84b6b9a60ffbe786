import QtQuick
import QtQuick.Layouts
import Sorrelby

// The item detail sheet's content for one thing: the editor when the model asks no
// question, else the thing's header (badge, title, for whom), the model's error line and
// the form of the question, made afresh each time the question changes. Nothing for a
// thing the listing does not hold. The host presents it in a sheet keyed by the thing
// and ends the sheet on `dismiss`; every form closes through `close`, which first clears
// the model's error.
Item {
    id: view
    objectName: "itemDetailView"

    required property string trackerId
    // The shell's compact layout: the editor then has no margin.
    property bool isCompact: false

    // The host ends the sheet.
    signal dismiss()

    function close() {
        DetailStates.clearError()
        view.dismiss()
    }

    readonly property ItemDetailModel detailModel: ItemDetailModel {
        trackerId: view.trackerId
        isCompact: view.isCompact
    }
    readonly property var layout: detailModel.layout

    implicitWidth: layout.kind === ItemDetailModel.NoContent ? 0 : Math.round(Theme.scaled(layout.width)) + 2 * margin
    implicitHeight: layout.kind === ItemDetailModel.NoContent ? 0 : content.implicitHeight + 2 * margin
    readonly property real margin: layout.kind === ItemDetailModel.NoContent ? 0 : Math.round(Theme.scaled(layout.margin))

    Loader {
        id: content
        x: view.margin
        y: view.margin
        width: view.width - 2 * view.margin
        height: Math.max(0, view.height - 2 * view.margin)
        // A new form for each question: its kept values start afresh.
        sourceComponent: view.layout.kind === ItemDetailModel.NoContent ? null : view.layout.kind === ItemDetailModel.Editor ? editorContent : questionContent
    }

    Component {
        id: editorContent
        ThingForm {
            id: editorForm
            // The form of the listed thing; it closes the sheet once saved, cancelled
            // or deleted.
            form: ThingForms.forThing(view.trackerId, false)
            Connections {
                target: editorForm.form
                function onDone() { view.close() }
            }
        }
    }

    Component {
        id: questionContent
        ColumnLayout {
            spacing: Math.round(Theme.scaled(Theme.spacingGroup))

            RowLayout {
                objectName: "detailHeader"
                Layout.fillWidth: true
                spacing: Math.round(Theme.scaled(Theme.spacingLarge))
                CategoryBadge {
                    category: DetailStates.category(view.trackerId)
                    size: 44
                }
                ColumnLayout {
                    Layout.fillWidth: true
                    spacing: Math.round(Theme.scaled(Theme.spacingHairline))
                    ThingTitle {
                        Layout.fillWidth: true
                        trackerId: view.trackerId
                        font: Theme.titleFont(20, "title2")
                        Accessible.role: Accessible.Heading
                    }
                    StyledText {
                        objectName: "forWhom"
                        readonly property string line: view.detailModel.forWhom
                        visible: line !== ""
                        Layout.fillWidth: true
                        text: line
                        color: Theme.coralText
                        wrapMode: Text.WordWrap
                    }
                }
            }

            StyledText {
                objectName: "errorLine"
                visible: AppModel.errorMessage !== ""
                Layout.fillWidth: true
                text: AppModel.errorMessage
                color: Theme.coralText
                wrapMode: Text.WordWrap
            }

            // The form takes the height the sheet has left under the header.
            Loader {
                Layout.fillWidth: true
                Layout.fillHeight: true
                sourceComponent: {
                    switch (view.layout.kind) {
                    case ItemDetailModel.Book: return bookForm
                    case ItemDetailModel.ChooseDay: return chooseDayForm
                    case ItemDetailModel.AlreadyDone: return alreadyDoneForm
                    case ItemDetailModel.PresumedDone: return presumedDoneForm
                    case ItemDetailModel.Share: return shareForm
                    }
                    return null
                }
            }
        }
    }

    Component { id: bookForm; BookingForm { trackerId: view.trackerId; onCloseRequested: view.close() } }
    Component { id: chooseDayForm; ChooseDayForm { trackerId: view.trackerId; onCloseRequested: view.close() } }
    Component { id: alreadyDoneForm; AlreadyDoneForm { trackerId: view.trackerId; onCloseRequested: view.close() } }
    Component { id: presumedDoneForm; PresumedDoneForm { trackerId: view.trackerId; onCloseRequested: view.close() } }
    Component { id: shareForm; ShareForm { trackerId: view.trackerId; onCloseRequested: view.close() } }
}
