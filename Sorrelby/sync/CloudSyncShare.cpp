// The sync driver's share operations: sharing a thing with someone and ending a
// share. The share pass of every run is in CloudSyncRun.cpp.

#include "Sorrelby/sync/CloudSyncWork.h"
#include "core/sharing/ShareEndpoints.h"

namespace sorrelby {
void CloudSync::shareThing(const std::string& thingId, const std::string& recipient,
                           std::function<void(std::optional<SharedLink>, std::optional<CloudError>)> done) {
  if (phase_ != Phase::on) {
    main_.post([done = std::move(done)] { done(std::nullopt, CloudError(std::string(notSignedIn), 0)); });
    return;
  }
  onWorker<SharedLink>(
      [client = signedInClient(), thingId, recipient](std::stop_token stop) {
        return createShare(client, thingId, recipient, stop);
      },
      [this, done = std::move(done)](Outcome<SharedLink> outcome) {
        if (outcome.error) return done(std::nullopt, cloudErrorOf(outcome.error));
        editSaved([&](Saved& saved) {
          if (!saved.share) saved.share = ShareMemory::empty();
          saved.share->links.push_back(*outcome.value);
        });
        save();
        // That run's share pass uploads the thing's card.
        requestSync(Reason::manual);
        done(*outcome.value, std::nullopt);
      });
}

void CloudSync::stopSharing(const SharedLink& link, Completion done) {
  if (phase_ != Phase::on) {
    main_.post([done = std::move(done)] { done(CloudError(std::string(notSignedIn), 0)); });
    return;
  }
  onWorker<ShareReport>(
      [pass = SharePass(signedInClient()), id = link.id, memory = saved_.share.value_or(ShareMemory::empty()),
       state = callbacks_.currentState(), at = stamp()](std::stop_token stop) {
        return pass.stopSharing(id, memory, state, at, stop);
      },
      [this, done = std::move(done)](Outcome<ShareReport> outcome) {
        if (outcome.error) return done(cloudErrorOf(outcome.error));
        applyShareReport(*outcome.value);
        done(std::nullopt);
      });
}

}  // namespace sorrelby
