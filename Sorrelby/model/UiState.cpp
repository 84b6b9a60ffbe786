#include "Sorrelby/model/UiState.h"

#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {

// The views' enumerations follow the model's case for case.
static_assert(UiState::Agenda == int(AppModelTypes::Screen::agenda) &&
              UiState::Todo == int(AppModelTypes::Screen::todo) &&
              UiState::Contacts == int(AppModelTypes::Screen::contacts) &&
              UiState::News == int(AppModelTypes::Screen::news));
static_assert(UiState::Day == int(AppModelTypes::AgendaMode::day) &&
              UiState::Week == int(AppModelTypes::AgendaMode::week) &&
              UiState::Month == int(AppModelTypes::AgendaMode::month) &&
              UiState::Year == int(AppModelTypes::AgendaMode::year));
static_assert(UiState::Done == int(AppModelTypes::PanelView::done) &&
              UiState::ToPlace == int(AppModelTypes::PanelView::toPlace) &&
              UiState::Planned == int(AppModelTypes::PanelView::planned) &&
              UiState::Estimated == int(AppModelTypes::PanelView::estimated));
static_assert(UiState::UndoButton == int(AppModelTypes::Toast::Button::undo) &&
              UiState::RedoButton == int(AppModelTypes::Toast::Button::redo) &&
              UiState::NoButton == int(AppModelTypes::Toast::Button::none));

}  // namespace sorrelby
