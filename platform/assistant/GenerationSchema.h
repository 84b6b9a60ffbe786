#pragma once
// The shape of a language model's answer: one object with named properties, each a
// Boolean, an integer within optional bounds, a free text, or one text out of a list
// of choices. Built at run time (the assistant's fields come from a resource file)
// and checked before a model sees it.

#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace sorrelby {

struct DynamicGenerationSchema {
  struct Boolean {
    friend bool operator==(const Boolean&, const Boolean&) = default;
  };
  struct Integer {
    std::optional<std::int64_t> minimum;
    std::optional<std::int64_t> maximum;
    friend bool operator==(const Integer&, const Integer&) = default;
  };
  struct Text {
    friend bool operator==(const Text&, const Text&) = default;
  };
  // One of the choices, in their order; `name` names the list.
  struct AnyOf {
    std::string name;
    std::vector<std::string> choices;
    friend bool operator==(const AnyOf&, const AnyOf&) = default;
  };
  using Value = std::variant<Boolean, Integer, Text, AnyOf>;

  struct Property {
    std::string name;
    std::optional<std::string> description;
    Value schema;
    bool isOptional = false;
    friend bool operator==(const Property&, const Property&) = default;
  };

  std::string name;
  std::optional<std::string> description;
  std::vector<Property> properties;  // in the order the answer lists them

  friend bool operator==(const DynamicGenerationSchema&, const DynamicGenerationSchema&) = default;
};

class GenerationSchema {
 public:
  // The schema of `root`. Throws LanguageModelError (invalidSchema) for one that no
  // answer could fit or that names things ambiguously: an empty name (of the root, a
  // property or a choice list), two properties of one name, an integer whose minimum
  // lies above its maximum, a choice list that is empty or holds a text twice, or a
  // text that is not UTF-8.
  static GenerationSchema make(DynamicGenerationSchema root);

  const DynamicGenerationSchema& root() const noexcept { return root_; }
  // The property of that name, or null.
  const DynamicGenerationSchema::Property* property(const std::string& name) const;

  friend bool operator==(const GenerationSchema&, const GenerationSchema&) = default;

 private:
  explicit GenerationSchema(DynamicGenerationSchema root) : root_(std::move(root)) {}
  DynamicGenerationSchema root_;
};

}  // namespace sorrelby
