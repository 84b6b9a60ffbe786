#pragma once
// Where the service's codes go: mailed through an SMTP server (libcurl) when one
// is configured, otherwise written to the server's log for the person who runs
// it. The SMTP credentials come from a file or the environment, never from the
// command line, and are never logged.

#include <functional>
#include <optional>
#include <string>

#include "server/Service.h"

namespace sorrelby::server {

struct SmtpSettings {
  // "smtps://mail.example.org:465" or "smtp://127.0.0.1:25".
  std::string url;
  std::string from;
  std::optional<std::string> user;
  std::optional<std::string> password;
};

class Mailer {
 public:
  using Log = std::function<void(const std::string&)>;
  Mailer(std::optional<SmtpSettings> smtp, Log log);
  // Sends (or logs) one code; a failure to send is logged, never thrown.
  void send(const CodeMessage& message) const;
  // The message's text as mailed, headers and body.
  static std::string mailText(const CodeMessage& message, const std::string& from);

 private:
  std::optional<SmtpSettings> smtp_;
  Log log_;
};

}  // namespace sorrelby::server
