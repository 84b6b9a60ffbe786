#include "Sorrelby/model/ShellTexts.h"

#include "Sorrelby/formatting/Localized.h"
#include "core/text/Text.h"

namespace sorrelby {

std::string toastShownText(const AppModelTypes::Toast& toast, bool maskAgendaTitles, bool maskedForCapture) {
  const bool masked = maskAgendaTitles || maskedForCapture;
  return masked && toast.masked ? *toast.masked : toast.message;
}

std::string noResultText(std::string_view search) {
  const std::string query = Text::trimmed(search);
  // The message lookup drops the full stop that follows an argument ending in one.
  return localizedFormat("search.noResult", {std::string_view(query)});
}

}  // namespace sorrelby
