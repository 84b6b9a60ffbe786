#include "Sorrelby/resources/SlotRules.h"

#include <string>

#include "Sorrelby/formatting/DateBridges.h"
#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/resources/ResourceFault.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

void fromJSON(const JSONValue& json, SlotRules::FloatingLane& out) {
  const JSONObject& object = json.asObject();
  out = SlotRules::FloatingLane{required<double>(object, "heightShare"), required<double>(object, "rowHeight")};
}

void fromJSON(const JSONValue& json, SlotRules::Pile& out) {
  const JSONObject& object = json.asObject();
  out = SlotRules::Pile{required<double>(object, "width"), required<double>(object, "heightShare")};
}

SlotRules SlotRules::load(const ResourceBundle& bundle) {
  const std::string file = resourceFile("slots");
  const JSONValue json = requiredJSON(bundle, "slots");
  SlotRules rules;
  std::string startText;
  decodingResource(file, [&] {
    const JSONObject& object = json.asObject();
    rules.weekHours = required<WeekHours>(object, "weekHours");
    rules.durationMinutes = required<std::int64_t>(object, "durationMinutes");
    startText = required<std::string>(object, "defaultStart");
    rules.stepMinutes = required<std::int64_t>(object, "stepMinutes");
    rules.floatingLane = required<FloatingLane>(object, "floatingLane");
    rules.pile = required<Pile>(object, "pile");
  });
  if (!rules.weekHours.isValid()) {
    throw ResourceFault(file, "the week hours " + std::to_string(rules.weekHours.start) + " to " +
                                  std::to_string(rules.weekHours.end) + " are not 0 <= start < end <= 23");
  }
  const auto start = wallTimeFromText(startText);
  if (!start) throw ResourceFault(file, "\"defaultStart\" " + startText + " is not a time of day");
  rules.defaultStart = *start;
  if (rules.stepMinutes < 1) throw ResourceFault(file, "\"stepMinutes\" is below 1");
  if (rules.durationMinutes < 1) throw ResourceFault(file, "\"durationMinutes\" is below 1");
  return rules;
}

const SlotRules& SlotRules::shared() {
  static const SlotRules value = loadingOrStopping("SlotRules", [] { return load(*ResourceBundle::main()); });
  return value;
}

}  // namespace sorrelby
