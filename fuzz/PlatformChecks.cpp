// The checks of the readers in platform/: the settings file's stored texts, the
// sign-in link and the pending notifications file.
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "core/cloud/SigninCode.h"
#include "fuzz/FuzzChecks.h"
#include "platform/defaults/DefaultsValue.h"
#include "platform/notifications/PendingRequestsFile.h"

namespace sorrelby::fuzz {

namespace {

void require(bool holds, const std::string& what) {
  if (!holds) throw PropertyBroken(what);
}

}  // namespace

void checkSettingsText(std::string_view bytes) {
  if (const auto value = DefaultsValue::fromStoredText(bytes)) {
    const auto text = value->storedText();
    require(text.has_value(), "a value read from a stored text cannot be stored");
    require(DefaultsValue::fromStoredText(*text) == value, "a stored text reads back as another value");
  }
  // A launch argument of any bytes is stored as itself or refused, never changed.
  const DefaultsValue argument = DefaultsValue::fromArgument(bytes);
  if (const auto text = argument.storedText()) {
    require(DefaultsValue::fromStoredText(*text) == argument, "an argument's stored text reads back as another");
  }
}

void checkSigninLink(std::string_view bytes) {
  const SigninCode::Reading reading = SigninCode::read(bytes);
  if (reading.readingCase() != SigninCode::Reading::Case::valid) {
    require(reading.code().empty(), "a reading that is not valid has a code");
    return;
  }
  const std::string& code = reading.code();
  require(SigninCode::normalized(code) == code, "a link's code is not canonical");
  require(SigninCode::normalized(SigninCode::grouped(code)) == code, "a code's display form reads otherwise");
  require(SigninCode::read(SigninCode::link(code)) == reading, "a code's own link reads otherwise");
}

void checkNotificationStore(std::string_view bytes) {
  // One folder for the whole run, emptied at each input. In memory where there is a
  // memory file system: the store writes through a synced save, which on a disk costs
  // more than the reading under test.
  static const std::filesystem::path folder = [] {
    std::error_code error;
    const std::filesystem::path base =
        std::filesystem::is_directory("/dev/shm", error) && access("/dev/shm", W_OK) == 0
            ? std::filesystem::path("/dev/shm")
            : std::filesystem::temp_directory_path();
    std::string pattern = (base / "sorrelby-fuzz-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
    return std::filesystem::path(pattern);
  }();
  std::filesystem::create_directories(folder);  // a cleaner of the temporary folders may have taken it
  for (const auto& entry : std::filesystem::directory_iterator(folder)) std::filesystem::remove_all(entry.path());
  const auto file = folder / PendingRequestsFile::fileName;
  if (std::FILE* out = std::fopen(file.c_str(), "wb")) {
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
  }
  const Instant now = Instant::fromSeconds(1767600000);
  const PendingRequestsFile::Loaded loaded = PendingRequestsFile::load(folder, now);
  if (!loaded.problem.empty()) {
    require(!loaded.setAside || std::filesystem::exists(*loaded.setAside), "the set-aside file is missing");
    require(loaded.requests.empty(), "an unreadable file gave requests");
    return;
  }
  require(!PendingRequestsFile::save(folder, loaded.requests), "the requests read cannot be written back");
  const PendingRequestsFile::Loaded again = PendingRequestsFile::load(folder, now);
  require(again.problem.empty() && again.requests == loaded.requests, "the requests written back read otherwise");
}

}  // namespace sorrelby::fuzz
