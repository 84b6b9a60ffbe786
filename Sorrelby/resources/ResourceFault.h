#pragma once
// The program's required resources (the domains, the slot rules, the form rules...):
// files without which it cannot run, and which therefore have no fallback values.
//
// Each such resource has the same two entries:
// - load(bundle) reads and checks the file strictly and throws a ResourceFault (the
//   file and the reason) on any failure: missing, unreadable, not JSON of its form, or
//   breaking one of its rules. Tests call it and check the refusals.
// - shared() is the one value of the process: the first call, from any thread, loads
//   it from the main bundle under a run-once guard, and every later call returns the
//   same value. A fault there is a fault of the build: one diagnostic line, then the
//   program stops rather than go on with made-up values.

#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "core/values/JSONValue.h"

namespace sorrelby {

class ResourceBundle;

class ResourceFault : public std::runtime_error {
 public:
  ResourceFault(std::string file, std::string reason);

  // The file in the bundle: "slots.json", "content/fr/wait-times.json".
  const std::string& file() const noexcept { return file_; }
  const std::string& reason() const noexcept { return reason_; }

 private:
  std::string file_;
  std::string reason_;
};

// The bundle path of a JSON resource: "slots.json", "content/fr/news.json".
std::string resourceFile(std::string_view name, std::string_view folder = {});

// The JSON of the resource `name`.json in `folder`. Throws ResourceFault when the
// bundle lacks it, cannot read it, or it is not JSON.
JSONValue requiredJSON(const ResourceBundle& bundle, std::string_view name, std::string_view folder = {});

// Runs `decode`; any failure of a reader (DecodingError, CoreError, EngineError...)
// becomes a ResourceFault of `file` with the reader's message.
template <class Decode>
auto decodingResource(const std::string& file, Decode&& decode) -> decltype(decode()) {
  try {
    return std::forward<Decode>(decode)();
  } catch (const ResourceFault&) {
    throw;
  } catch (const std::bad_alloc&) {
    throw;
  } catch (const std::exception& error) {
    throw ResourceFault(file, error.what());
  }
}

// Writes "<component>: <file>: <reason>, the program cannot run without it" and stops.
[[noreturn]] void stopForFault(std::string_view component, const ResourceFault& fault);

// The value of `load`; a ResourceFault stops the program (stopForFault).
template <class Load>
auto loadingOrStopping(std::string_view component, Load&& load) -> decltype(load()) {
  try {
    return std::forward<Load>(load)();
  } catch (const ResourceFault& fault) {
    stopForFault(component, fault);
  }
}

}  // namespace sorrelby
