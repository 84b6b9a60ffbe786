#include "core/sync/RestoreReaders.h"

#include <utility>
#include <variant>
#include <vector>

#include "core/sync/Restore.h"
#include "core/sync/SyncPass.h"

namespace sorrelby {

std::optional<GlobalState> dayState(const CloudFiles& files, CalendarDate day, std::stop_token stop) {
  const CloudClient& client = files.client();
  const std::vector<VersionEntry> entries = client.versions(day, stop);
  std::vector<GlobalState> states;
  states.reserve(entries.size());
  for (const VersionEntry& entry : entries) {
    const std::string name = SyncPass::fileName(entry.deviceId);
    // The device id and day come from the service: the sender refuses the empty
    // and dot segments they could make of the path.
    const std::string bytes = entry.source == "file" ? client.readFile(name, stop).data
                                                     : client.readVersion(entry.deviceId, entry.day + ".bin", stop);
    SyncPass::Unpacked unpacked = SyncPass::unpack(bytes, name);
    if (const SyncSkip* skip = std::get_if<SyncSkip>(&unpacked)) {
      if (skip->skipCase() == SyncSkip::Case::newerFormat) throw Restore::DayFailure::newerFormat();
      throw Restore::DayFailure::unreadable();
    }
    states.push_back(std::move(std::get<DeviceFile>(unpacked).state));
  }
  return Restore::dayState(states);
}

std::optional<GlobalState> dayState(const CloudJournal& journal, CalendarDate day, std::int64_t readsVersion,
                                    std::stop_token stop) {
  return Restore::dayState(journal.client().journalDay(day, stop), readsVersion);
}

}  // namespace sorrelby
