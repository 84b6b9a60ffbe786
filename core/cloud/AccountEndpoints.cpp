// The sign-in, sign-up, account, device and presence endpoints of CloudClient.

#include "core/cloud/CloudClient.h"

namespace sorrelby {

namespace {

// The request bodies that only this client writes, and the device list it reads.

struct LoginRequest {
  std::string email;
  std::string password;
  DeviceRegistration device;
};

JSONValue toJSON(const LoginRequest& request) {
  JSONObject object;
  put(object, "email", request.email);
  put(object, "password", request.password);
  put(object, "device", request.device);
  return JSONValue(std::move(object));
}

struct LinkRequest {
  std::string code;
  DeviceRegistration device;
};

JSONValue toJSON(const LinkRequest& request) {
  JSONObject object;
  put(object, "code", request.code);
  put(object, "device", request.device);
  return JSONValue(std::move(object));
}

struct SignupPasswordRequest {
  std::string signup;
  std::string password;
  DeviceRegistration device;
  bool marketingConsent = false;
};

JSONValue toJSON(const SignupPasswordRequest& request) {
  JSONObject object;
  put(object, "signup", request.signup);
  put(object, "password", request.password);
  put(object, "device", request.device);
  put(object, "marketingConsent", request.marketingConsent);
  return JSONValue(std::move(object));
}

struct DeviceList {
  std::vector<AccountDevice> devices;
};

void fromJSON(const JSONValue& json, DeviceList& out) {
  out = DeviceList{required<std::vector<AccountDevice>>(json.asObject(), "devices")};
}

// A body of text values only.
JSONValue textMap(std::initializer_list<std::pair<const char*, std::string>> members) {
  JSONObject object;
  for (const auto& [key, value] : members) object.set(key, JSONValue(value));
  return JSONValue(std::move(object));
}

}  // namespace

Session CloudClient::login(const std::string& email, const std::string& password, const DeviceRegistration& device,
                           std::stop_token stop) const {
  const auto answer = send("POST", "auth/login", {}, toJSON(LoginRequest{email, password, device}), std::nullopt, {},
                           true, {200}, stop);
  return CloudAnswer::decoded<Session>(answer);
}

Session CloudClient::link(const std::string& code, const DeviceRegistration& device, std::stop_token stop) const {
  const auto answer =
      send("POST", "auth/link", {}, toJSON(LinkRequest{code, device}), std::nullopt, {}, true, {200}, stop);
  return CloudAnswer::decoded<Session>(answer);
}

void CloudClient::requestSignupCode(const std::string& email, const std::string& language,
                                    std::stop_token stop) const {
  send("POST", "signup/code", {}, textMap({{"email", email}, {"lang", language}}), std::nullopt, {}, true, {204}, stop);
}

SignupVerification CloudClient::verifySignup(const std::string& email, const std::string& code,
                                             std::stop_token stop) const {
  const auto answer = send("POST", "signup/verify", {}, textMap({{"email", email}, {"code", code}}), std::nullopt, {},
                           true, {200}, stop);
  return CloudAnswer::decoded<SignupVerification>(answer);
}

Session CloudClient::setSignupPassword(const std::string& signup, const std::string& password,
                                       const DeviceRegistration& device, bool marketingConsent,
                                       std::stop_token stop) const {
  const auto answer = send("POST", "signup/password", {},
                           toJSON(SignupPasswordRequest{signup, password, device, marketingConsent}), std::nullopt, {},
                           true, {200}, stop);
  return CloudAnswer::decoded<Session>(answer);
}

Account CloudClient::account(std::stop_token stop) const {
  return CloudAnswer::decoded<Account>(send("GET", "account", {}, std::nullopt, std::nullopt, {}, true, {200}, stop));
}

AccountDeletion CloudClient::deleteAccount(const std::string& password, std::stop_token stop) const {
  const auto answer =
      send("POST", "account/delete", {}, textMap({{"password", password}}), std::nullopt, {}, true, {200}, stop);
  return CloudAnswer::decoded<AccountDeletion>(answer);
}

std::vector<AccountDevice> CloudClient::devices(std::stop_token stop) const {
  const auto answer = send("GET", "devices", {}, std::nullopt, std::nullopt, {}, true, {200}, stop);
  return CloudAnswer::decoded<DeviceList>(answer).devices;
}

void CloudClient::removeDevice(const std::string& deviceId, std::stop_token stop) const {
  send("DELETE", "devices/" + deviceId, {}, std::nullopt, std::nullopt, {}, true, {204}, stop);
}

void CloudClient::reportPresence(const PresenceReport& report, std::stop_token stop) const {
  send("POST", "presence", {}, toJSON(report), std::nullopt, {}, false, {204}, stop);
}

}  // namespace sorrelby
