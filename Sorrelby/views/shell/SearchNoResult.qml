import QtQuick
import Sorrelby

// What a searched screen shows when nothing matches its search.
ContentUnavailable {
    property var model: AppModel

    symbol: "magnifyingglass"
    title: Texts.plain("search.noResultTitle")
    description: SearchTexts.noResult(model ? model.search : "")
}
