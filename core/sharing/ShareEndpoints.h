#pragma once
// The share service's requests, over the backup service's client: the account's
// shares, making and ending one, writing a thing's card, and the news of completions.
// Synchronous, for a worker thread; every failure is the client's CloudError, and an
// accepted answer that does not read fails with "unexpected", status 200.

#include <cstdint>
#include <stop_token>
#include <string>
#include <vector>

#include "core/cloud/CloudClient.h"
#include "core/sharing/ShareBodies.h"
#include "core/sharing/ShareCard.h"

namespace sorrelby {

// GET "shares"; 200; the list under "shares", in the service's order. (listShares)
std::vector<SharedLink> shares(const CloudClient& client, std::stop_token stop = {});

// POST "shares" {thingId, recipient}; only 201.
SharedLink createShare(const CloudClient& client, const std::string& thingId, const std::string& recipient,
                       std::stop_token stop = {});

// DELETE "shares/" + the id, appended unchanged, with "after"; 204.
void deleteShare(const CloudClient& client, const std::string& shareId, std::int64_t after,
                 std::stop_token stop = {});

// PUT "shares/cards/" + the card's thingId with the card's JSON; 200. (putShareCard)
CardReceipt putCard(const CloudClient& client, const ShareCard& card, std::stop_token stop = {});

// GET "shares/news" with "after"; 200.
ShareNews shareNews(const CloudClient& client, std::int64_t after, std::stop_token stop = {});

}  // namespace sorrelby
