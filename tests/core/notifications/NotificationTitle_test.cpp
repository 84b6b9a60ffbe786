// Whom a notification names, and the title's JSON form.

#include <gtest/gtest.h>

#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "core/notifications/NotificationTitle.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

void PrintTo(const NotificationTitle& title, std::ostream* out) { *out << toJSON(title).canonical(); }

namespace notification_title_test {

TEST(NotificationTitle, ForProfile) {
  const std::vector<Contact> contacts = {
      Contact{"anna", "Anna", "Roux", std::nullopt, std::nullopt},
      Contact{"bernard", "", "Bernard", std::nullopt, std::nullopt},
      Contact{"anna", "Autre Anna", std::nullopt, std::nullopt, std::nullopt},
      // Its id decomposed: "e" and a combining acute accent.
      Contact{"e\xCC\x81lodie", "Élodie", std::nullopt, std::nullopt, std::nullopt},
  };
  struct Row {
    const char* name;
    std::optional<std::string> profileId;
    NotificationTitle expected;
  };
  const std::vector<Row> rows = {
      {"no profile", std::nullopt, NotificationTitle::none()},
      {"the user's own", "me", NotificationTitle::none()},
      {"a contact with a first name, the first of that id", "anna", NotificationTitle::firstName("Anna")},
      {"a contact without a first name", "bernard", NotificationTitle::fullName("bernard")},
      {"an id no contact has is a group", "family", NotificationTitle::group("family")},
      {"a contact id written composed", "\xC3\xA9lodie", NotificationTitle::firstName("Élodie")},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(NotificationTitle::forProfile(row.profileId, contacts), row.expected) << row.name;
  }
}

TEST(NotificationTitle, JSON) {
  struct Row {
    NotificationTitle title;
    const char* text;
  };
  const Row rows[] = {
      {NotificationTitle::firstName("Anna"), R"({"kind":"firstName","value":"Anna"})"},
      {NotificationTitle::fullName("bernard"), R"({"kind":"fullName","value":"bernard"})"},
      {NotificationTitle::group("family"), R"({"kind":"group","value":"family"})"},
      {NotificationTitle::none(), R"({"kind":"none"})"},
  };
  for (const Row& row : rows) {
    EXPECT_EQ(toJSON(row.title).canonical(), row.text);
    EXPECT_EQ(decodeAs<NotificationTitle>(JSONValue::parse(row.text)), row.title) << row.text;
  }
  EXPECT_EQ(decodeAs<NotificationTitle>(JSONValue::parse(R"({"kind":"group"})")), NotificationTitle::group(""));
  EXPECT_EQ(decodeAs<NotificationTitle>(JSONValue::parse(R"({"kind":"team","value":"x"})")), NotificationTitle::none());
  EXPECT_THROW(decodeAs<NotificationTitle>(JSONValue::parse(R"({"value":"Anna"})")), DecodingError);
}

}  // namespace notification_title_test
}  // namespace sorrelby
