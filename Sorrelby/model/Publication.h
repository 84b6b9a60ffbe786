#pragma once
// The rule by which the app model writes its observed properties: a value of a
// compared type that equals the stored one is stored without telling observers;
// any other write is stored and told. Values of types outside the compared list
// (toasts, sheets, pending drops...) are told at every write.

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <type_traits>
#include <utility>
#include <vector>

#include "Sorrelby/model/AppModelTypes.h"
#include "Sorrelby/resources/DemoData.h"
#include "Sorrelby/services/CalendarService.h"
#include "core/state/GlobalState.h"
#include "core/values/CalendarDate.h"
#include "core/values/CloudError.h"

namespace sorrelby::Publication {

// The types whose equal values are stored silently.
template <class T>
struct Compared : std::false_type {};
template <class T>
struct Compared<std::optional<T>> : Compared<T> {};
template <>
struct Compared<std::string> : std::true_type {};
template <>
struct Compared<bool> : std::true_type {};
template <>
struct Compared<std::int64_t> : std::true_type {};
template <>
struct Compared<CalendarDate> : std::true_type {};
template <>
struct Compared<std::set<std::string>> : std::true_type {};
template <>
struct Compared<AppModelTypes::Screen> : std::true_type {};
template <>
struct Compared<AppModelTypes::AgendaMode> : std::true_type {};
template <>
struct Compared<AppModelTypes::SettingsTab> : std::true_type {};
template <>
struct Compared<AppModelTypes::PanelView> : std::true_type {};
template <>
struct Compared<AppModelTypes::ThingQuestion> : std::true_type {};
template <>
struct Compared<AppModelTypes::MainAgendaChoice> : std::true_type {};
template <>
struct Compared<CalendarService::Access> : std::true_type {};
template <>
struct Compared<AppModelTypes::Selection> : std::true_type {};
template <>
struct Compared<AppModelTypes::AgendaChangeNotice> : std::true_type {};
template <>
struct Compared<AppModelTypes::FollowedChange> : std::true_type {};
template <>
struct Compared<CloudError> : std::true_type {};
template <>
struct Compared<GlobalState> : std::true_type {};
template <>
struct Compared<AppModelTypes::VisibleEvents> : std::true_type {};
template <>
struct Compared<std::vector<WeeklyEvent>> : std::true_type {};

template <class T>
inline constexpr bool compared = Compared<T>::value;

// Stores `value` in `field`; true when observers are to be told of the write.
template <class T, class U>
bool store(T& field, U&& value) {
  if constexpr (compared<T>) {
    if (field == value) {
      field = std::forward<U>(value);
      return false;
    }
  }
  field = std::forward<U>(value);
  return true;
}

}  // namespace sorrelby::Publication
