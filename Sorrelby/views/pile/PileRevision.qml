import QtQuick
import Sorrelby

// A number that grows after each change of what a pile card reads (the listing, the
// agenda mode, the pile's view, today), once the change is whole. Bindings that call
// the Pile singleton name it so that they are evaluated again.
Connections {
    id: revision

    property int value: 0

    function bump() { revision.value++ }

    target: AppModel
    // A list's row made in the background while its list goes may find no model in
    // its dying context: it then hears nothing instead of its own row's signals.
    ignoreUnknownSignals: true
    function onListingChanged() { Qt.callLater(revision.bump) }
    function onAgendaModeChanged() { Qt.callLater(revision.bump) }
    function onPanelViewChanged() { Qt.callLater(revision.bump) }
    function onCurrentDayChanged() { Qt.callLater(revision.bump) }
    function onChosenTrackerIdChanged() { Qt.callLater(revision.bump) }
    function onChosenDoneItemIdChanged() { Qt.callLater(revision.bump) }
    function onSelectionChanged() { Qt.callLater(revision.bump) }
}
