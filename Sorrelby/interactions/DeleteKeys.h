#pragma once
// Whether Backspace, Delete or Escape is for the week agenda's selection: the keys
// act on the selection wherever the focus is in the main window, except while the
// user types, while a sheet or confirmation is up, and in any other window.

#include <Qt>

namespace sorrelby {

class AppModel;

struct DeleteKeys {
  enum class Decision {
    // The key goes on as usual.
    pass,
    // Escape: the selection, then the chosen thing, are cleared; the key is taken.
    clear,
    // Backspace or Delete: deleteSelection, then hintForSelection when it did nothing;
    // the key is taken either way.
    remove,
  };

  // Shift, Control, Alt and Meta block a key; Keypad does not.
  static constexpr Qt::KeyboardModifiers blocking =
      Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier;

  // The rules in order: a key other than the three, a blocking modifier, a window
  // other than the main one, a focused text input and an open sheet pass; Escape
  // with neither a selection nor a chosen thing passes, with either clears; Backspace
  // and Delete remove.
  static constexpr Decision decide(int key, Qt::KeyboardModifiers modifiers, bool isMainWindow, bool textFocus,
                                   bool hasOpenSheet, bool hasSelection, bool hasChosen) noexcept {
    const bool erases = key == Qt::Key_Backspace || key == Qt::Key_Delete;
    if (!erases && key != Qt::Key_Escape) return Decision::pass;
    if (modifiers & blocking) return Decision::pass;
    if (!isMainWindow || textFocus || hasOpenSheet) return Decision::pass;
    if (erases) return Decision::remove;
    return hasSelection || hasChosen ? Decision::clear : Decision::pass;
  }

  // Carries out a decision on the model: clear sets the selection, then the chosen
  // thing, to none; remove is deleteOrHint.
  static void apply(AppModel& model, Decision decision);
  // deleteSelection, then hintForSelection when it did nothing (a hint or a beep).
  static void deleteOrHint(AppModel& model);
};

}  // namespace sorrelby
