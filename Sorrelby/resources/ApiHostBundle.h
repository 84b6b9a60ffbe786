#pragma once
// A bundle that is another one with the `api` host of "domains.json" replaced, so that
// the program speaks to a backup service of the end-to-end tests on this machine.
// Every other resource, and the rest of "domains.json", is the inner bundle's; a
// "domains.json" that does not read is handed on as it is, for Domains::load to refuse.

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "Sorrelby/formatting/ResourceBundle.h"

namespace sorrelby {

class ApiHostBundle final : public ResourceBundle {
 public:
  ApiHostBundle(std::shared_ptr<const ResourceBundle> inner, std::string apiHost);

  std::optional<std::string> url(std::string_view name, std::string_view extension,
                                 std::string_view folder = {}) const override;
  std::optional<std::string> contentsOf(const std::string& url) const override;
  std::vector<std::string> localizations() const override;

 private:
  std::shared_ptr<const ResourceBundle> inner_;
  std::string apiHost_;
};

}  // namespace sorrelby
