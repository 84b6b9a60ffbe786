#include "Sorrelby/resources/FormRules.h"

#include <algorithm>
#include <string>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/resources/ResourceFault.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {
namespace {

template <class T>
void readChoices(const JSONValue& json, FormRules::Choices<T>& out) {
  const JSONObject& object = json.asObject();
  out = FormRules::Choices<T>{required<std::vector<T>>(object, "choices"), required<T>(object, "default")};
}

template <class T>
void checkDefault(const std::string& file, const char* key, const FormRules::Choices<T>& choices) {
  if (std::ranges::find(choices.choices, choices.defaultValue) == choices.choices.end()) {
    throw ResourceFault(file, std::string("the default of \"") + key + "\" is not among its choices");
  }
}

}  // namespace

void fromJSON(const JSONValue& json, FormRules::Choices<DateDuration>& out) { readChoices(json, out); }
void fromJSON(const JSONValue& json, FormRules::Choices<std::int64_t>& out) { readChoices(json, out); }

void fromJSON(const JSONValue& json, FormRules::Dates& out) {
  const JSONObject& object = json.asObject();
  out = FormRules::Dates{required<DateDuration>(object, "before"), required<DateDuration>(object, "lastOn"),
                         required<DateDuration>(object, "validUntil")};
}

FormRules FormRules::load(const ResourceBundle& bundle) {
  const std::string file = resourceFile("form");
  const JSONValue json = requiredJSON(bundle, "form");
  FormRules rules = decodingResource(file, [&] {
    const JSONObject& object = json.asObject();
    return FormRules{required<Choices<DateDuration>>(object, "rhythm"),
                     required<Choices<std::int64_t>>(object, "waitDays"),
                     required<Choices<DateDuration>>(object, "within"),
                     required<Choices<DateDuration>>(object, "lastAgo"), required<Dates>(object, "dates")};
  });
  checkDefault(file, "rhythm", rules.rhythm);
  checkDefault(file, "waitDays", rules.waitDays);
  checkDefault(file, "within", rules.within);
  checkDefault(file, "lastAgo", rules.lastAgo);
  return rules;
}

const FormRules& FormRules::shared() {
  static const FormRules value = loadingOrStopping("FormRules", [] { return load(*ResourceBundle::main()); });
  return value;
}

}  // namespace sorrelby
