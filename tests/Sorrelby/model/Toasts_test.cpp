// How long a toast stays, on the fake clock, and what the overlay reads of it.

#include "tests/Sorrelby/model/CommitFixtures.h"

namespace sorrelby {
namespace toasts_test {

using Button = AppModel::Toast::Button;

std::string shown(const AppModel& model) { return model.toast() ? model.toast()->message : "-"; }

TEST(Toasts, ANewerToastReplacesAndKeepsItsOwnSixSeconds) {
  CommitWorld w;
  w.model.showToast("first", std::nullopt, Button::none);
  const QUuid first = w.model.toast()->id;
  w.world.clock.advance(1);
  w.model.showToast("first", std::nullopt, Button::none);  // the same text is another toast
  EXPECT_NE(w.model.toast()->id, first);
  w.world.clock.advance(5.5);  // the first one's time is over: it clears nothing
  EXPECT_EQ(shown(w.model), "first");
  w.world.clock.advance(0.5);
  EXPECT_EQ(shown(w.model), "-");
}

TEST(Toasts, ShownWhileInactiveWaitsForTheProgramToComeBack) {
  CommitWorld w;
  w.world.activity.setActive(false);
  w.model.showToast("away", std::nullopt, Button::none);
  w.world.clock.advance(3600);
  EXPECT_EQ(shown(w.model), "away");
  w.world.activity.setActive(true);
  w.world.clock.advance(5.9);
  EXPECT_EQ(shown(w.model), "away");
  w.world.clock.advance(0.1);
  EXPECT_EQ(shown(w.model), "-");
}

TEST(Toasts, ClearedByAnEditThenFollowedByAnother) {
  CommitWorld w;
  w.model.showToast("old", std::nullopt, Button::none);
  w.world.clock.advance(4);
  w.model.editStateWithUndo([&] {
    EXPECT_EQ(shown(w.model), "-");
    w.model.saveSetting("a", "1");
  });
  w.model.showToast("new", std::nullopt, Button::undo);
  w.world.clock.advance(2);  // the old toast's time
  EXPECT_EQ(shown(w.model), "new");
  EXPECT_EQ(w.model.toast()->button, Button::undo);
  w.world.clock.advance(4);
  EXPECT_EQ(shown(w.model), "-");
}

TEST(Toasts, TheOverlayReadsTheMaskedTextWhileNamesAreHidden) {
  CommitWorld w;
  w.model.showToast("Dentist: done.", std::string("Hidden: done."), Button::none);
  EXPECT_EQ(w.model.toastText(), "Dentist: done.");
  w.model.setMaskedForCapture(true);
  EXPECT_EQ(w.model.toastText(), "Hidden: done.");
  EXPECT_EQ(w.model.toastButtonKind(), UiState::NoButton);
  w.model.showToast("Plain", std::nullopt, Button::none);
  EXPECT_EQ(w.model.toastText(), "Plain");
  w.model.closeToast();
  EXPECT_FALSE(w.model.hasToast());
}

TEST(Toasts, AGoneModelLeavesItsTimersHarmless) {
  CommitWorld w;
  w.model.showToast("bye", std::nullopt, Button::none);
  w.world.activity.setActive(false);
  w.model.showToast("later", std::nullopt, Button::none);
  w.world.dropModel();
  w.world.activity.setActive(true);
  w.world.clock.advance(10);  // nothing fires into the model that is gone
  SUCCEED();
}

}  // namespace toasts_test
}  // namespace sorrelby
