#pragma once
// One value of the user defaults, of one of seven kinds that never turn into one
// another: a Boolean, an integer, a floating-point number, a text, bytes, a list or
// a dictionary of values. The text "true" stays a text; 3 and 3.0 are two kinds.
//
// Stored, each value is one text: the JSON of a one-key object naming its kind,
// with the members of lists and dictionaries written the same way:
// {"bool":true} {"int":3} {"double":0.25} {"text":"fr"} {"data":"AAE="}
// {"list":[{"text":"a"}]} {"dict":{"k":{"int":1}}}.

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace sorrelby {

class DefaultsValue {
 public:
  struct Data {
    std::string bytes;
    friend bool operator==(const Data&, const Data&) = default;
  };
  using List = std::vector<DefaultsValue>;
  using Dictionary = std::map<std::string, DefaultsValue>;
  using Storage = std::variant<bool, std::int64_t, double, std::string, Data, List, Dictionary>;

  DefaultsValue(bool value) : storage_(value) {}
  DefaultsValue(int value) : storage_(std::int64_t{value}) {}
  DefaultsValue(std::int64_t value) : storage_(value) {}
  DefaultsValue(double value) : storage_(value) {}
  DefaultsValue(std::string value) : storage_(std::move(value)) {}
  DefaultsValue(std::string_view value) : storage_(std::string(value)) {}
  DefaultsValue(const char* value) : storage_(std::string(value)) {}
  DefaultsValue(Data value) : storage_(std::move(value)) {}
  DefaultsValue(List value) : storage_(std::move(value)) {}
  DefaultsValue(Dictionary value) : storage_(std::move(value)) {}

  const Storage& storage() const noexcept { return storage_; }
  // The value when it is of kind T, else null.
  template <class T>
  const T* get() const noexcept {
    return std::get_if<T>(&storage_);
  }

  friend bool operator==(const DefaultsValue&, const DefaultsValue&) = default;

  // Why no stored text can hold a value.
  enum class Unstorable {
    notFinite,  // a floating-point number that is not finite
    notUTF8,    // a text or a dictionary key that is not valid UTF-8 (it would read back as another)
  };
  // The stored text; none for what no text can hold, at any depth (`why`, when
  // given, then says which).
  std::optional<std::string> storedText(Unstorable* why = nullptr) const;
  // The value of a stored text; none for any text that is not exactly that form
  // (another key, a value of the wrong JSON type, an integer beyond 64 bits, Base64
  // that is not strict, nesting deeper than 64 levels).
  static std::optional<DefaultsValue> fromStoredText(std::string_view text);
  // The value of a launch argument: a JSON literal gives its kind (true: Boolean,
  // 3: integer, 0.5 or 1e30: floating-point, "x": text, [...]: list, {...}:
  // dictionary); anything else (null included) is the text itself.
  static DefaultsValue fromArgument(std::string_view text);

 private:
  Storage storage_;
};

}  // namespace sorrelby
