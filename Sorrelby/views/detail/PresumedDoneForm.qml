import QtQuick
import QtQuick.Layouts
import Sorrelby

// The thing was presumed done on a day: the user denies it (not done, which closes only
// once recorded) or accepts it by closing. Escape answers neither.
ColumnLayout {
    id: form

    required property string trackerId

    signal closeRequested()

    spacing: Math.round(Theme.scaled(Theme.spacingLarge))

    StyledText {
        objectName: "statement"
        Layout.fillWidth: true
        text: DetailStates.presumedStatement(form.trackerId)
        textStyle: "headline"
        wrapMode: Text.WordWrap
    }

    Answers {
        Layout.fillWidth: true
        other: Texts.plain("action.notDone")
        otherGivesUp: false
        main: Texts.plain("action.close")
        onOtherPressed: {
            if (DetailStates.notDone(form.trackerId))
                form.closeRequested()
        }
        onMainPressed: form.closeRequested()
    }
}
