#pragma once
// The item detail sheet's decisions: which content it shows for the sheet's question
// (the thing editor, or a question form under the thing's header), at which width and
// margin, the header's for-whom line, and the sheet's close.

#include <functional>
#include <optional>
#include <string>
#include <string_view>

#include "Sorrelby/detail/DetailSheet.h"
#include "Sorrelby/model/AppModel.h"

namespace sorrelby::ItemDetail {

// The editor, or the form of one question.
enum class Content { editor, book, chooseDay, alreadyDone, presumedDone, share };

struct Layout {
  Content content = Content::editor;
  // Points: the content's fixed width, and its margin on every side.
  double width = 0;
  double margin = 0;

  friend bool operator==(const Layout&, const Layout&) = default;
};

// No question: the editor, 600 wide with a margin of 24 (none when compact). A
// question: its form under the header, 460 wide with 24, compact or not.
Layout content(std::optional<AppModel::ThingQuestion> question, bool isCompact);
// The same for the sheet of a thing at the sheet's question: nothing when the listing
// does not hold it.
std::optional<Layout> content(AppModel& model, const DetailSheet& sheet, const std::string& trackerId,
                              bool isCompact);

// The header's second line: "detail.forWhom" with the thing's recipient; none for a
// thing for the user alone.
std::optional<std::string> forWhomLine(const AppModel& model, const Tracker& tracker);

// The sheet's close, handed to every form: the model's error cleared, then `dismiss`.
void close(AppModel& model, const std::function<void()>& dismiss);

}  // namespace sorrelby::ItemDetail
