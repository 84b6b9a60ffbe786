import QtQuick
import QtTest
import Sorrelby

// The week grid over the demonstration week (today Wednesday 5 March 2025): a thing of
// the pile dropped on Thursday at 10:00 asks to be placed there (Escape leaves nothing
// pending, Return books it at 10:00), and a slot drawn on empty hours opens a new event.
Item {
    id: host
    width: 900
    height: 700

    WeekGrid {
        id: grid
        anchors.fill: parent
    }
    PlaceConfirmation { id: place }
    MoveConfirmation { id: move }
    CompletionConfirmation { id: completion }

    TestCase {
        name: "WeekDrops"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        readonly property int thursday: 3

        function init() {
            failOnWarning(/.*/)
            AppModel.agendaMode = UiState.Week
        }

        function hours() {
            for (let i = 0; i < grid.children.length; ++i) {
                const found = findChild(grid.children[i], "hours")
                if (found)
                    return found
            }
            return null
        }

        // The drop handler at Thursday 10:00, with the drag state a drag from the pile sets.
        function dropFromPile(trackerId) {
            Interactions.startThingDrag(trackerId, true)
            verify(grid.dropAt(thursday, 600, true, trackerId))
            // The handler runs once the drop has returned, from the main queue.
            QuickFakes.runPosted()
        }

        function test_aThingOfThePileDroppedAsksToBePlacedThere() {
            let trackerId = ""
            const ids = Items.trackerIds()
            for (let i = 0; i < ids.length && trackerId === ""; ++i) {
                if (!Interactions.canDragThing(ids[i]))
                    continue
                Interactions.startThingDrag(ids[i], true)
                const ghost = grid.drops.ghost(grid.dayText(thursday), 600)
                Interactions.dragEnded()
                if (ghost.kind !== WeekDropModel.Place || ghost.start !== 600)
                    continue
                dropFromPile(ids[i])
                if (place.isAsking)
                    trackerId = ids[i]
                move.cancel()
                completion.cancel()
            }
            verify(trackerId !== "", "a thing to place")
            verify(place.message.indexOf("10:00") >= 0, place.message)
            tryCompare(place, "opened", true, patience)
            keyClick(Qt.Key_Escape)
            tryCompare(place, "visible", false, patience)
            verify(!place.isAsking)

            dropFromPile(trackerId)
            verify(place.isAsking)
            tryCompare(place, "opened", true, patience)
            keyClick(Qt.Key_Return)
            tryCompare(place, "visible", false, patience)
            tryVerify(() => {
                const blocks = grid.gridState.blocks
                for (let i = 0; i < blocks.count; ++i) {
                    const row = blocks.get(i)
                    if (row.id === "appointment-" + trackerId)
                        return row.dayIndex === thursday && row.start === 600
                }
                return false
            }, patience)
        }

        function test_aSlotDrawnOnEmptyHoursOpensANewEvent() {
            const area = hours()
            verify(area !== null)
            const top = grid.gridState.hourStart * 60
            const x = grid.gutter + 4 * grid.dayWidth + grid.dayWidth / 2
            const yAt = minute => (minute - top) * grid.minuteHeight - area.contentY
            mousePress(area, x, yAt(600) + 2)
            mouseMove(area, x, yAt(640))
            mouseMove(area, x, yAt(690))
            compare(grid.eventGhost.from, 600)
            compare(grid.eventGhost.to, 690)
            mouseRelease(area, x, yAt(690))
            compare(grid.drops.eventSheetId(), "new-2025-03-07-600-90")
            compare(grid.eventGhost, null)
        }
    }
}
