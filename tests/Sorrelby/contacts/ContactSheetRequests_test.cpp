// The contact and group editor sheets asked for, and what the model's open-sheet rule
// reads of them.

#include "Sorrelby/contacts/ContactSheetRequests.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/contacts/ContactsFixtures.h"

namespace sorrelby {
namespace contact_sheet_requests_test {

using contacts::ContactsRig;

TEST(ContactSheetRequests, EitherEditorCountsAsAnOpenSheetOfTheModelUntilBothAreClosed) {
  ContactsRig rig;
  const AppModel& model = rig.start(contactsBook());
  ContactSheetRequests& requests = rig.sheets();
  QSignalSpy contact(&requests, &ContactSheetRequests::contactSheetAskedChanged);
  QSignalSpy group(&requests, &ContactSheetRequests::groupSheetAskedChanged);
  QSignalSpy sheet(&model, &AppModel::hasOpenSheetChanged);

  requests.setContactSheet(ContactSheet::edit("c-bob"));
  EXPECT_TRUE(requests.contactSheetAsked());
  EXPECT_TRUE(model.isContactSheetOpen());
  EXPECT_TRUE(model.hasOpenSheet());

  // Another contact, or the same again: still asked for, nothing told.
  requests.setContactSheet(ContactSheet::edit("c-marie"));
  requests.setContactSheet(ContactSheet::edit("c-marie"));
  EXPECT_EQ(requests.contactSheet(), ContactSheet::edit("c-marie"));
  EXPECT_EQ(contact.count(), 1);

  // A group editor as well: closing the contact's leaves the model's sheet open.
  requests.setGroupSheet(GroupSheet::newGroup());
  requests.setContactSheet(std::nullopt);
  EXPECT_FALSE(requests.contactSheetAsked());
  EXPECT_TRUE(requests.groupSheetAsked());
  EXPECT_TRUE(model.hasOpenSheet());
  EXPECT_EQ(sheet.count(), 1);

  requests.setGroupSheet(std::nullopt);
  requests.setGroupSheet(std::nullopt);
  EXPECT_FALSE(model.isContactSheetOpen());
  EXPECT_FALSE(model.hasOpenSheet());
  EXPECT_EQ(contact.count(), 2);
  EXPECT_EQ(group.count(), 2);
  EXPECT_EQ(sheet.count(), 2);

  // Outliving the model, the requests keep their sheets.
  rig.world.stop();
  requests.setGroupSheet(GroupSheet::edit("work"));
  EXPECT_EQ(requests.groupSheet(), GroupSheet::edit("work"));
}

}  // namespace contact_sheet_requests_test
}  // namespace sorrelby
