#include "platform/credentials/SecretServiceCredentialStore.h"

#include <libsecret/secret.h>

#include <memory>

#include "core/text/Text.h"
#include "platform/Diagnostics.h"

namespace sorrelby {

void SecretServiceCredentialStore::ErrorRelease::operator()(GError* error) const { g_error_free(error); }

namespace {

const SecretSchema* schema() {
  static const SecretSchema value = [] {
    SecretSchema made{};
    made.name = SecretServiceCredentialStore::service;
    made.flags = SECRET_SCHEMA_DONT_MATCH_NAME;
    made.attributes[0] = {"service", SECRET_SCHEMA_ATTRIBUTE_STRING};
    made.attributes[1] = {"account", SECRET_SCHEMA_ATTRIBUTE_STRING};
    return made;
  }();
  return &value;
}

struct HashTableRelease {
  void operator()(GHashTable* table) const { g_hash_table_unref(table); }
};
using Attributes = std::unique_ptr<GHashTable, HashTableRelease>;

// The attributes of an account's item; the table points into `account`.
Attributes attributesOf(const std::string& account) {
  Attributes table(g_hash_table_new(g_str_hash, g_str_equal));
  g_hash_table_insert(table.get(), const_cast<char*>("service"),
                      const_cast<char*>(SecretServiceCredentialStore::service));
  g_hash_table_insert(table.get(), const_cast<char*>("account"), const_cast<char*>(account.c_str()));
  return table;
}

// Whether the error says that no secret service can be reached at all, rather than
// that the service refused.
bool meansNoService(const GError* error) {
  if (error->domain == G_IO_ERROR) return true;  // no bus to connect to
  if (error->domain != G_DBUS_ERROR) return false;
  switch (error->code) {
    case G_DBUS_ERROR_SERVICE_UNKNOWN:
    case G_DBUS_ERROR_NAME_HAS_NO_OWNER:
    case G_DBUS_ERROR_NO_SERVER:
    case G_DBUS_ERROR_DISCONNECTED:
    case G_DBUS_ERROR_SPAWN_EXEC_FAILED:
    case G_DBUS_ERROR_SPAWN_FORK_FAILED:
    case G_DBUS_ERROR_SPAWN_CHILD_EXITED:
    case G_DBUS_ERROR_SPAWN_CHILD_SIGNALED:
    case G_DBUS_ERROR_SPAWN_FAILED:
    case G_DBUS_ERROR_SPAWN_SERVICE_INVALID:
    case G_DBUS_ERROR_SPAWN_SERVICE_NOT_FOUND:
      return true;
    default:
      return false;
  }
}

}  // namespace

void SecretServiceCredentialStore::keepInMemory(Trouble trouble, const std::string& detail) {
  if (memory_.whyNotPersistent()) return;
  memory_.setWhyNotPersistent(NotPersistent{trouble, detail});
  say("CredentialStore: secrets are kept in memory for this run, " + detail);
}

std::optional<std::string> SecretServiceCredentialStore::read(const std::string& account) {
  if (memory_.whyNotPersistent()) return memory_.read(account);
  GError* raw = nullptr;
  SecretValue* value = secret_password_lookupv_binary_sync(schema(), attributesOf(account).get(), nullptr, &raw);
  const Error error(raw);
  if (error) {
    if (meansNoService(error.get())) {
      keepInMemory(Trouble::noService, error->message);
      return memory_.read(account);
    }
    return std::nullopt;  // refused: looks like no secret
  }
  if (value == nullptr) return std::nullopt;
  gsize length = 0;
  const gchar* bytes = secret_value_get(value, &length);
  std::optional<std::string> text;
  if (Text::isValidUTF8(std::string_view(bytes, length))) text = std::string(bytes, length);
  secret_value_unref(value);
  return text;
}

bool SecretServiceCredentialStore::write(const std::string& value, const std::string& account) {
  if (!memory_.whyNotPersistent()) {
    Error error;
    const bool stored = storeInService(value, account, error);
    if (stored) return true;
    if (error) {
      keepInMemory(meansNoService(error.get()) ? Trouble::noService : Trouble::writeRefused, error->message);
    } else {
      keepInMemory(Trouble::writeRefused, "the secret service did not store the secret");
    }
  }
  memory_.write(value, account);
  return false;
}

bool SecretServiceCredentialStore::storeInService(const std::string& value, const std::string& account,
                                                  Error& error) {
  GError* raw = nullptr;
  SecretService* secrets = secret_service_get_sync(SECRET_SERVICE_OPEN_SESSION, nullptr, &raw);
  if (secrets == nullptr) {
    error.reset(raw);
    return false;
  }
  const Attributes attributes = attributesOf(account);
  SecretValue* secret = secret_value_new(value.data(), static_cast<gssize>(value.size()), "text/plain");
  // The items that match, another tool's among them, take the new secret and keep their
  // label; only when there is none is an item made. (Storing alone would add a second
  // item beside another tool's, and reads would pick either.)
  GList* items = secret_service_search_sync(secrets, schema(), attributes.get(),
                                            static_cast<SecretSearchFlags>(SECRET_SEARCH_ALL | SECRET_SEARCH_UNLOCK),
                                            nullptr, &raw);
  bool stored = false;
  if (raw == nullptr && items != nullptr) {
    stored = true;
    for (GList* item = items; item != nullptr && stored; item = item->next) {
      stored = secret_item_set_secret_sync(static_cast<SecretItem*>(item->data), secret, nullptr, &raw) != FALSE;
    }
  } else if (raw == nullptr) {
    stored = secret_password_storev_binary_sync(schema(), attributes.get(), SECRET_COLLECTION_DEFAULT, label, secret,
                                                nullptr, &raw) != FALSE;
  }
  g_list_free_full(items, g_object_unref);
  secret_value_unref(secret);
  g_object_unref(secrets);
  error.reset(raw);
  return stored && !error;
}

void SecretServiceCredentialStore::remove(const std::string& account) {
  memory_.remove(account);
  const auto why = memory_.whyNotPersistent();
  if (why && why->trouble == Trouble::noService) return;
  // Also after a refused write: an older secret left in the keyring must not come back.
  GError* raw = nullptr;
  secret_password_clearv_sync(schema(), attributesOf(account).get(), nullptr, &raw);
  const Error error(raw);
  if (error && meansNoService(error.get())) keepInMemory(Trouble::noService, error->message);
}

}  // namespace sorrelby
