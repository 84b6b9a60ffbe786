#include "core/cloud/AccountBodies.h"

#include "core/values/JSONCoding.h"

namespace sorrelby {

JSONValue toJSON(const DeviceRegistration& device) {
  JSONObject object;
  put(object, "id", device.id);
  put(object, "name", device.name);
  put(object, "platform", device.platform);
  put(object, "region", device.region);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, DeviceRegistration& out) {
  const JSONObject& object = json.asObject();
  out = DeviceRegistration{required<std::string>(object, "id"), required<std::string>(object, "name"),
                           required<std::string>(object, "platform"), optional<std::string>(object, "region")};
}

void fromJSON(const JSONValue& json, Account& out) {
  const JSONObject& object = json.asObject();
  out = Account{required<std::string>(object, "email"), required<std::string>(object, "lang"),
                optional<std::string>(object, "deletionScheduledAt")};
}

void fromJSON(const JSONValue& json, Session& out) {
  const JSONObject& object = json.asObject();
  out = Session{required<std::string>(object, "token"), required<Account>(object, "account"),
                required<DeviceRegistration>(object, "device")};
}

JSONValue toJSON(const AccountDeletion& deletion) {
  JSONObject object;
  put(object, "status", deletion.status);
  put(object, "effectiveAt", deletion.effectiveAt);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, AccountDeletion& out) {
  const JSONObject& object = json.asObject();
  out = AccountDeletion{required<std::string>(object, "status"), required<std::string>(object, "effectiveAt")};
}

JSONValue toJSON(const PresenceReport& report) {
  JSONObject object;
  put(object, "counter", report.counter);
  put(object, "platform", report.platform);
  put(object, "version", report.version);
  put(object, "fresh", report.fresh);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, SignupVerification& out) {
  const JSONObject& object = json.asObject();
  out = SignupVerification{required<bool>(object, "account"), optional<std::string>(object, "signup")};
}

JSONValue toJSON(const AccountDevice& device) {
  JSONObject object;
  put(object, "id", device.id);
  put(object, "name", device.name);
  put(object, "platform", device.platform);
  put(object, "createdAt", device.createdAt);
  put(object, "lastSyncAt", device.lastSyncAt);
  put(object, "current", device.current);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, AccountDevice& out) {
  const JSONObject& object = json.asObject();
  out = AccountDevice{required<std::string>(object, "id"),        required<std::string>(object, "name"),
                      required<std::string>(object, "platform"),  required<std::string>(object, "createdAt"),
                      optional<std::string>(object, "lastSyncAt"), required<bool>(object, "current")};
}

}  // namespace sorrelby
