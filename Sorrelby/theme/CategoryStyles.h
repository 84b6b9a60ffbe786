#pragma once
// How every category is shown: its name, its colour and its symbol, the same on every
// screen. The built-in categories ship in "categories.json" (an id and a palette key
// each, no names: a built-in category is named by the string tables); the user's own
// categories, and the label or colour the user gave a built-in one, come from the
// categories table of the synced state.
//
// One instance serves the program, on the main thread. The app model calls update
// after loading the state and whenever the categories table changes; the views read
// the styles.

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/state/Categories.h"
#include "core/state/Category.h"
#include "core/state/Stamped.h"
#include "core/values/CowTable.h"

namespace sorrelby {

class JSONValue;
class ResourceBundle;

class CategoryStyles {
 public:
  struct Style {
    std::string id;
    // The user's label, else the built-in name, else the text of "types.add".
    std::string name;
    // The user's own label, when there is one.
    std::optional<std::string> customLabel;
    // A palette key; callers show paletteSlate for a key that is not one.
    std::string colorKey;
    // True for a built-in category, also when the user changed its label or colour.
    bool isOriginal = false;

    friend bool operator==(const Style&, const Style&) = default;
  };

  // The categories table of the synced state: record id -> stamped category.
  using Table = CowTable<Stamped<Category>>;

  // Styles of the built-in categories alone, named in the running language.
  explicit CategoryStyles(std::vector<OriginalCategory> originals);

  // The program's instance: created on first use with the built-in categories of the
  // main bundle.
  static CategoryStyles& shared();

  // The built-in categories of "categories.json" in file order: {"categories": [{"id",
  // "color"}]}, other keys ignored. Throws DecodingError.
  static std::vector<OriginalCategory> decodeOriginals(const JSONValue& file);
  // The same read from the bundle; none, without a word, when the file is missing,
  // unreadable or malformed.
  static std::vector<OriginalCategory> readOriginals(const ResourceBundle& bundle);

  // Every style, in display order: the built-in categories in file order, then the
  // user's own by sort order, then by id.
  const std::vector<Style>& all() const noexcept { return all_; }
  // The built-in categories, as read at creation.
  const std::vector<OriginalCategory>& originals() const noexcept { return originals_; }

  // Rebuilds the styles from the built-in categories and the user's table, the
  // records handed over in the table's order (so where two records carry one
  // built-in id, the one of the smaller record id wins). True when the styles
  // changed: only then are the views to be told.
  bool update(const Table& categories);

  // The style of `id` (compared exactly); else that of "other"; else a style of its
  // own for "other": the built-in name, no label, paletteSlate, built-in.
  Style style(std::string_view id) const;
  // The ids of all(), in order.
  std::vector<std::string> allIds() const;
  // The symbol of the built-in ids; "tag.fill" for any other id with a style of its
  // own; "sparkles" for an id without one.
  std::string_view symbolName(std::string_view id) const;

  // The localized name of a built-in category; "category.other" for any other id.
  static std::string builtInName(std::string_view id);

 private:
  std::vector<OriginalCategory> originals_;
  std::vector<Style> all_;
};

}  // namespace sorrelby
