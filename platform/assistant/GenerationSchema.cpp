#include "platform/assistant/GenerationSchema.h"

#include <set>

#include "core/text/Text.h"
#include "platform/assistant/LanguageModel.h"

namespace sorrelby {

namespace {

[[noreturn]] void refuse(const std::string& why) {
  throw LanguageModelError(LanguageModelError::Code::invalidSchema, "GenerationSchema: " + why);
}

void checkName(const std::string& name, const std::string& what) {
  if (name.empty()) refuse(what + " without a name");
  if (!Text::isValidUTF8(name)) refuse(what + " whose name is not UTF-8");
}

void checkValue(const DynamicGenerationSchema::Property& property) {
  if (const auto* integer = std::get_if<DynamicGenerationSchema::Integer>(&property.schema)) {
    if (integer->minimum && integer->maximum && *integer->minimum > *integer->maximum) {
      refuse("the property \"" + property.name + "\" has a minimum above its maximum");
    }
  } else if (const auto* anyOf = std::get_if<DynamicGenerationSchema::AnyOf>(&property.schema)) {
    checkName(anyOf->name, "the choice list of \"" + property.name + "\"");
    if (anyOf->choices.empty()) refuse("the property \"" + property.name + "\" has no choice");
    std::set<std::string> seen;
    for (const std::string& choice : anyOf->choices) {
      if (!Text::isValidUTF8(choice)) refuse("a choice of \"" + property.name + "\" is not UTF-8");
      if (!seen.insert(choice).second) refuse("the property \"" + property.name + "\" offers \"" + choice + "\" twice");
    }
  }
}

}  // namespace

GenerationSchema GenerationSchema::make(DynamicGenerationSchema root) {
  checkName(root.name, "a schema");
  if (root.description && !Text::isValidUTF8(*root.description)) refuse("the description is not UTF-8");
  std::set<std::string> names;
  for (const auto& property : root.properties) {
    checkName(property.name, "a property");
    if (!names.insert(property.name).second) refuse("two properties are named \"" + property.name + "\"");
    if (property.description && !Text::isValidUTF8(*property.description)) {
      refuse("the description of \"" + property.name + "\" is not UTF-8");
    }
    checkValue(property);
  }
  return GenerationSchema(std::move(root));
}

const DynamicGenerationSchema::Property* GenerationSchema::property(const std::string& name) const {
  for (const auto& candidate : root_.properties) {
    if (candidate.name == name) return &candidate;
  }
  return nullptr;
}

}  // namespace sorrelby
