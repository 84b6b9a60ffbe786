#include "server/Mailer.h"

#include <curl/curl.h>

#include <algorithm>
#include <cstring>

namespace sorrelby::server {

namespace {

struct Reading {
  const std::string& text;
  std::size_t at = 0;
};

std::size_t readMail(char* buffer, std::size_t size, std::size_t count, void* user) {
  auto& reading = *static_cast<Reading*>(user);
  const std::size_t n = std::min(size * count, reading.text.size() - reading.at);
  std::memcpy(buffer, reading.text.data() + reading.at, n);
  reading.at += n;
  return n;
}

bool french(const CodeMessage& message) { return message.lang.rfind("fr", 0) == 0; }

}  // namespace

Mailer::Mailer(std::optional<SmtpSettings> smtp, Log log) : smtp_(std::move(smtp)), log_(std::move(log)) {}

std::string Mailer::mailText(const CodeMessage& message, const std::string& from) {
  const bool fr = french(message);
  const bool signup = message.kind == CodeMessage::Kind::signup;
  const std::string subject = signup ? (fr ? "Votre code Sorrelby" : "Your Sorrelby code")
                                     : (fr ? "Votre code de connexion Sorrelby" : "Your Sorrelby sign-in code");
  std::string body;
  if (signup) {
    body = fr ? "Votre code pour créer votre sauvegarde Sorrelby : " + message.code + "\r\n"
              : "Your code to create your Sorrelby backup: " + message.code + "\r\n";
  } else {
    body = (fr ? "Votre code de connexion : " : "Your sign-in code: ") + message.code + "\r\n" +
           "sorrelby://signin?code=" + message.code + "\r\n";
  }
  return "From: " + from + "\r\nTo: " + message.email + "\r\nSubject: " + subject +
         "\r\nMIME-Version: 1.0\r\nContent-Type: text/plain; charset=utf-8\r\n\r\n" + body;
}

void Mailer::send(const CodeMessage& message) const {
  const char* what = message.kind == CodeMessage::Kind::signup ? "sign-up" : "sign-in";
  if (!smtp_) {
    log_(std::string(what) + " code for " + message.email + ": " + message.code);
    return;
  }
  const std::string text = mailText(message, smtp_->from);
  Reading reading{text};
  CURL* curl = curl_easy_init();
  if (curl == nullptr) {
    log_(std::string("could not mail a ") + what + " code to " + message.email + ": no curl handle");
    return;
  }
  curl_slist* recipients = curl_slist_append(nullptr, ("<" + message.email + ">").c_str());
  curl_easy_setopt(curl, CURLOPT_URL, smtp_->url.c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_FROM, ("<" + smtp_->from + ">").c_str());
  curl_easy_setopt(curl, CURLOPT_MAIL_RCPT, recipients);
  // Credentials never go over a connection that STARTTLS did not protect.
  const bool credentials = smtp_->user || smtp_->password;
  curl_easy_setopt(curl, CURLOPT_USE_SSL, long(credentials ? CURLUSESSL_ALL : CURLUSESSL_TRY));
  if (smtp_->user) curl_easy_setopt(curl, CURLOPT_USERNAME, smtp_->user->c_str());
  if (smtp_->password) curl_easy_setopt(curl, CURLOPT_PASSWORD, smtp_->password->c_str());
  curl_easy_setopt(curl, CURLOPT_READFUNCTION, readMail);
  curl_easy_setopt(curl, CURLOPT_READDATA, &reading);
  curl_easy_setopt(curl, CURLOPT_UPLOAD, 1L);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, 30L);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  const CURLcode result = curl_easy_perform(curl);
  curl_slist_free_all(recipients);
  curl_easy_cleanup(curl);
  if (result != CURLE_OK) {
    log_(std::string("could not mail a ") + what + " code to " + message.email + ": " + curl_easy_strerror(result));
  } else {
    log_(std::string("mailed a ") + what + " code to " + message.email);
  }
}

}  // namespace sorrelby::server
