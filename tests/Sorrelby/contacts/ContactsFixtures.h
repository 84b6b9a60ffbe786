#pragma once
// The contacts screen and its editors over the model on fakes: the small book of
// contacts and groups, a thing maker for a recipient, and a string table whose texts
// are short and end their sentence right after a name (to see the full-stop rule).

#include <map>
#include <memory>
#include <string>

#include "Sorrelby/contacts/ContactSheetRequests.h"
#include "core/values/JSONValue.h"
#include "tests/Sorrelby/formatting/FormattingFixtures.h"
#include "tests/Sorrelby/model/ListingFixtures.h"
#include "tests/Sorrelby/model/ModelFixtures.h"
#include "tests/Sorrelby/model/SharingFixtures.h"

namespace sorrelby::contacts {

inline std::shared_ptr<const ResourceBundle> contactsBundle() {
  JSONObject table;
  for (const auto& [key, text] : std::map<std::string, std::string>{
           {"contacts.addFor", "Add for {1}."},
           {"contacts.noThing", "Nothing yet"},
           {"contacts.more", "{1} more"},
           {"contacts.more.exactlyOne", "one more"},
           {"groups.noMember", "Nobody"},
           {"group.work", "Work"},
           {"group.family", "Family"},
           {"contact.newTitle", "New contact"},
           {"contact.editTitle", "Contact"},
           {"contact.deleteConfirm", "Delete {1}."},
           {"contact.deleteMessage", "{1} things go"},
           {"contact.deleteMessage.exactlyOne", "One thing goes"},
           {"contact.deleteMessageNone", "No thing goes"},
           {"group.newTitle", "New group"},
           {"group.editTitle", "Group"},
           {"group.deleteConfirm", "Delete {1}."},
       })
    table.set(key, text);
  return std::make_shared<MemoryBundle>(
      std::map<std::string, std::string>{{"strings/xx.json", JSONValue(std::move(table)).canonical()}});
}

// A yearly thing for the recipient ("contact." or "group." + id), started a year ago.
inline void addThingFor(GlobalState& state, const std::string& id, const Recipient& recipient) {
  Tracker tracker = listing::thing(id);
  if (recipient.kind() == Recipient::Kind::contact) tracker.contactId = recipient.id();
  if (recipient.kind() == Recipient::Kind::group) tracker.groupId = recipient.id();
  listing::add(state, tracker);
}

class ContactsRig {
  // Before the model: it reads the table as it starts.
  MainBundleScope strings_{contactsBundle()};
  LocaleScope locale_{"en_GB"};

 public:

  AppModel& start(GlobalState state) {
    AppModel& model = world.start();
    model.setState(std::move(state));
    sheets_ = std::make_unique<ContactSheetRequests>(model);
    return model;
  }
  // The editor sheets asked for, made with the model by start().
  ContactSheetRequests& sheets() { return *sheets_; }

  ModelWorld world;

 private:
  std::unique_ptr<ContactSheetRequests> sheets_;
};

}  // namespace sorrelby::contacts
