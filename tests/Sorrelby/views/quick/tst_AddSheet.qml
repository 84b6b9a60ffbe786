import QtQuick
import QtQuick.Controls
import QtTest
import Sorrelby

// The add sheet over the demonstration book, without an assistant (the program has
// none on Linux): Return in the field, a typed own thing, a tile, and back to the list.
Item {
    id: root
    width: 760
    height: 900

    Component {
        id: sheetView
        AddSheet {}
    }

    TestCase {
        name: "AddSheet"
        when: windowShown
        // A ceiling for a broken run on a busy machine, not the time a wait should take.
        readonly property int patience: 15000

        property var addSheet: null
        property var sheet: null

        function init() {
            failOnWarning(/.*/)
            addSheet = AddSheets.make(false)
            verify(addSheet !== null)
            sheet = createTemporaryObject(sheetView, root, {addSheet: addSheet})
            verify(sheet !== null)
            sheet.open()
            tryCompare(sheet, "opened", true, patience)
        }

        function cleanup() {
            sheet = null
            addSheet = null
        }

        function child(name) {
            const found = findChild(sheet.contentItem, name)
            verify(found !== null, name)
            return found
        }

        function typeText(text) {
            for (let i = 0; i < text.length; ++i)
                keyClick(text[i])
        }

        function test_returnInABlankFieldDoesNothing() {
            const field = child("queryField")
            tryCompare(field, "activeFocus", true, patience)
            typeText("  ")
            keyClick(Qt.Key_Return)
            compare(addSheet.form, null)
            verify(sheet.opened)
        }

        function test_typedTextAndReturnOpenTheOwnThingForm() {
            tryCompare(child("queryField"), "activeFocus", true, patience)
            typeText("dentiste")
            compare(child("addButton").text, Texts.message("add.addTyped", ["dentiste"]))
            keyClick(Qt.Key_Return)
            verify(addSheet.form !== null)
            compare(addSheet.form.title, "dentiste")
            compare(addSheet.form.headingText, Texts.plain("add.newTitle"))
            tryCompare(sheet, "shownForm", addSheet.form, patience)
            verify(!child("addPicker").visible)
        }

        function test_aTileOpensItsSuggestionAndBackKeepsTheList() {
            addSheet.query = "dent"
            mouseClick(child("chip-health"))
            const tile = child("tile-dentist")
            mouseClick(tile)
            verify(addSheet.form !== null)
            compare(addSheet.form.headingText, tile.text)
            tryCompare(sheet, "shownForm", addSheet.form, patience)
            mouseClick(child("backButton"))
            compare(addSheet.form, null)
            compare(child("queryField").text, "dent")
            verify(child("chip-health").isSelected)
            verify(!child("chip-all").isSelected)
        }
    }
}
