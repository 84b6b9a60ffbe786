// The raw texts, identities and hashes of the model's nested value types.

#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {
namespace {

// The case of `all` whose raw text is exactly `text`.
template <class E, std::size_t N>
std::optional<E> fromRawText(std::string_view text, const std::array<E, N>& all) {
  for (E value : all) {
    if (rawText(value) == text) return value;
  }
  return std::nullopt;
}

}  // namespace

std::string_view rawText(AppModelTypes::Screen screen) noexcept {
  using S = AppModelTypes::Screen;
  switch (screen) {
    case S::agenda:
      return "agenda";
    case S::todo:
      return "todo";
    case S::contacts:
      return "contacts";
    case S::news:
      return "news";
  }
  return "agenda";
}

std::optional<AppModelTypes::Screen> screenFromRawText(std::string_view text) {
  return fromRawText(text, AppModelTypes::allScreens);
}

std::string_view rawText(AppModelTypes::AgendaMode mode) noexcept {
  using M = AppModelTypes::AgendaMode;
  switch (mode) {
    case M::day:
      return "day";
    case M::week:
      return "week";
    case M::month:
      return "month";
    case M::year:
      return "year";
  }
  return "week";
}

std::optional<AppModelTypes::AgendaMode> agendaModeFromRawText(std::string_view text) {
  return fromRawText(text, AppModelTypes::allAgendaModes);
}

std::string_view rawText(AppModelTypes::SettingsTab tab) noexcept {
  using T = AppModelTypes::SettingsTab;
  switch (tab) {
    case T::general:
      return "general";
    case T::agenda:
      return "agenda";
    case T::calendars:
      return "calendars";
    case T::profile:
      return "profile";
    case T::reminders:
      return "reminders";
    case T::backup:
      return "backup";
    case T::about:
      return "about";
  }
  return "agenda";
}

std::optional<AppModelTypes::SettingsTab> settingsTabFromRawText(std::string_view text) {
  return fromRawText(text, AppModelTypes::allSettingsTabs);
}

std::string_view rawText(AppModelTypes::PanelView view) noexcept {
  using V = AppModelTypes::PanelView;
  switch (view) {
    case V::done:
      return "done";
    case V::toPlace:
      return "toPlace";
    case V::planned:
      return "planned";
    case V::estimated:
      return "estimated";
  }
  return "toPlace";
}

std::optional<AppModelTypes::PanelView> panelViewFromRawText(std::string_view text) {
  return fromRawText(text, AppModelTypes::allPanelViews);
}

std::string_view rawText(AppModelTypes::ThingQuestion question) noexcept {
  using Q = AppModelTypes::ThingQuestion;
  switch (question) {
    case Q::book:
      return "booking";
    case Q::chooseDay:
      return "chooseDay";
    case Q::alreadyDone:
      return "alreadyDone";
    case Q::presumedDone:
      return "presumedDone";
    case Q::share:
      return "share";
  }
  return "booking";
}

std::optional<AppModelTypes::ThingQuestion> thingQuestionFromRawText(std::string_view text) {
  return fromRawText(text, AppModelTypes::allThingQuestions);
}

std::string AppModelTypes::EventSheet::id() const {
  if (const auto* edit = std::get_if<Edit>(&value)) return "edit-" + std::string(edit->event.id());
  const auto& created = std::get<New>(value);
  return "new-" + created.day.description() + "-" + std::to_string(created.time.minutes) + "-" +
         std::to_string(created.minutes);
}

}  // namespace sorrelby

std::size_t std::hash<sorrelby::AppModelTypes::MainAgendaChoice>::operator()(
    const sorrelby::AppModelTypes::MainAgendaChoice& choice) const noexcept {
  return std::hash<std::string>{}(choice.calendarId()) * 3u + static_cast<std::size_t>(choice.kind());
}
