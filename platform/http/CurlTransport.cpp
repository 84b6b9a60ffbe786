#include "platform/http/CurlTransport.h"

#include <curl/curl.h>
#include <openssl/pem.h>
#include <openssl/ssl.h>
#include <openssl/x509.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <cstdint>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string_view>

namespace sorrelby {

struct CurlTransport::Trust {
  X509* certificate = nullptr;
  ~Trust() { X509_free(certificate); }
};

namespace {

void initializeCurlOnce() {
  static std::once_flag once;
  std::call_once(once, [] {
    if (curl_global_init(CURL_GLOBAL_DEFAULT) != CURLE_OK) throw std::runtime_error("libcurl did not initialize");
  });
}

struct EasyHandle {
  CURL* handle = curl_easy_init();
  ~EasyHandle() { curl_easy_cleanup(handle); }
};

struct MultiHandle {
  CURLM* handle = curl_multi_init();
  ~MultiHandle() { curl_multi_cleanup(handle); }
};

struct HeaderList {
  curl_slist* list = nullptr;
  void append(const std::string& line) {
    curl_slist* next = curl_slist_append(list, line.c_str());
    if (next == nullptr) throw TransportFailure("out of memory for a header");
    list = next;
  }
  ~HeaderList() { curl_slist_free_all(list); }
};

struct Exchange {
  HttpResponse response;
  std::size_t maxBytes = HttpTransport::maxAnswerBytes;
  bool tooLarge = false;
};

// The value of a "Content-Length" field when it is a plain number.
std::optional<std::uint64_t> contentLength(std::string_view name, std::string_view value) {
  if (!HttpHeader::sameName(name, "Content-Length") || value.empty() || value.size() > 19) return std::nullopt;
  std::uint64_t length = 0;
  for (char c : value) {
    if (c < '0' || c > '9') return std::nullopt;
    length = length * 10 + static_cast<std::uint64_t>(c - '0');
  }
  return length;
}

std::string_view trimmed(std::string_view text) {
  while (!text.empty() && (text.front() == ' ' || text.front() == '\t')) text.remove_prefix(1);
  while (!text.empty() && (text.back() == ' ' || text.back() == '\t' || text.back() == '\r' || text.back() == '\n')) {
    text.remove_suffix(1);
  }
  return text;
}

std::size_t onHeaderLine(char* data, std::size_t size, std::size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  const std::string_view line = trimmed(std::string_view(data, size * count));
  if (line.starts_with("HTTP/")) {
    // A new status line: an interim answer's fields are not the final answer's.
    exchange.response.headers.clear();
  } else if (const auto colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
    const std::string_view name = line.substr(0, colon);
    const std::string_view value = trimmed(line.substr(colon + 1));
    // An answer announced longer than the limit is refused before any of its body comes.
    if (const auto length = contentLength(name, value); length && *length > exchange.maxBytes) {
      exchange.tooLarge = true;
      return 0;  // ends the transfer with a write error
    }
    exchange.response.headers.emplace_back(std::string(name), std::string(value));
  }
  return size * count;
}

std::size_t onBodyBytes(char* data, std::size_t size, std::size_t count, void* user) {
  auto& exchange = *static_cast<Exchange*>(user);
  const std::size_t n = size * count;
  if (n > exchange.maxBytes - exchange.response.body.size()) {
    exchange.tooLarge = true;
    exchange.response.body.clear();
    exchange.response.body.shrink_to_fit();
    return 0;  // ends the transfer with a write error
  }
  exchange.response.body.append(data, n);
  return n;
}

CURLcode onTLSContext(CURL* /*curl*/, void* context, void* user) {
  X509* certificate = static_cast<X509*>(user);
  X509_STORE* store = SSL_CTX_get_cert_store(static_cast<SSL_CTX*>(context));
  return X509_STORE_add_cert(store, certificate) == 1 ? CURLE_OK : CURLE_SSL_CERTPROBLEM;
}

template <class Value>
void setOption(CURL* easy, CURLoption option, Value value) {
  if (curl_easy_setopt(easy, option, value) != CURLE_OK) throw TransportFailure("libcurl refused an option");
}

bool isMethod(std::string_view method, std::string_view name) { return method == name; }

}  // namespace

CurlTransport::CurlTransport(Settings settings) : settings_(std::move(settings)) {
  initializeCurlOnce();
  if (settings_.extraTrustedCertificatePEM) {
    const std::string& pem = *settings_.extraTrustedCertificatePEM;
    BIO* bio = BIO_new_mem_buf(pem.data(), int(pem.size()));
    auto trust = std::make_shared<Trust>();
    if (bio != nullptr) trust->certificate = PEM_read_bio_X509(bio, nullptr, nullptr, nullptr);
    BIO_free(bio);
    if (trust->certificate == nullptr) throw std::invalid_argument("the extra trusted certificate is not PEM");
    trust_ = std::move(trust);
  }
}

CurlTransport::CurlTransport() : CurlTransport(Settings{}) {}

CurlTransport::~CurlTransport() = default;

HttpResponse CurlTransport::send(const HttpRequest& request, std::stop_token stop) {
  if (stop.stop_requested()) throw TransportFailure("cancelled");
  EasyHandle easy;
  MultiHandle multi;
  if (easy.handle == nullptr || multi.handle == nullptr) throw TransportFailure("libcurl handle not made");
  CURL* e = easy.handle;
  char errorText[CURL_ERROR_SIZE] = {};
  Exchange exchange;
  exchange.maxBytes = std::min(settings_.maxAnswerBytes, HttpTransport::maxAnswerBytes);

  setOption(e, CURLOPT_ERRORBUFFER, errorText);
  setOption(e, CURLOPT_NOSIGNAL, 1L);
  setOption(e, CURLOPT_URL, request.url.c_str());
  setOption(e, CURLOPT_PROTOCOLS_STR, settings_.allowsLoopbackHttp ? "http,https" : "https");
  setOption(e, CURLOPT_REDIR_PROTOCOLS_STR, "https");
  if (settings_.allowsLoopbackHttp) setOption(e, CURLOPT_NOPROXY, "*");
  setOption(e, CURLOPT_FOLLOWLOCATION, 0L);
  setOption(e, CURLOPT_PATH_AS_IS, 1L);
  setOption(e, CURLOPT_SSL_VERIFYPEER, 1L);
  setOption(e, CURLOPT_SSL_VERIFYHOST, 2L);
  if (trust_) {
    // The store gets one more certificate: keep it to this exchange.
    setOption(e, CURLOPT_CA_CACHE_TIMEOUT, 0L);
    setOption(e, CURLOPT_SSL_CTX_FUNCTION, &onTLSContext);
    setOption(e, CURLOPT_SSL_CTX_DATA, static_cast<void*>(trust_->certificate));
  }
  setOption(e, CURLOPT_HEADERFUNCTION, &onHeaderLine);
  setOption(e, CURLOPT_HEADERDATA, static_cast<void*>(&exchange));
  setOption(e, CURLOPT_WRITEFUNCTION, &onBodyBytes);
  setOption(e, CURLOPT_WRITEDATA, static_cast<void*>(&exchange));

  const std::string_view method = request.method;
  const bool sendsBody = !(isMethod(method, "GET") || isMethod(method, "DELETE")) || !request.body.empty();
  if (sendsBody) {
    setOption(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    setOption(e, CURLOPT_POSTFIELDS, request.body.data());
    if (!isMethod(method, "POST")) setOption(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  } else {
    setOption(e, CURLOPT_HTTPGET, 1L);
    if (!isMethod(method, "GET")) setOption(e, CURLOPT_CUSTOMREQUEST, request.method.c_str());
  }

  HeaderList headers;
  for (const auto& [name, value] : request.headers) {
    // "Name;" is curl's way of sending a field with an empty value.
    headers.append(value.empty() ? name + ";" : name + ": " + value);
  }
  // "Name:" removes a field that curl would add of its own.
  for (const char* own : {"Accept", "Expect", "Content-Type"}) {
    if (!HttpHeader::value(request.headers, own)) headers.append(std::string(own) + ":");
  }
  setOption(e, CURLOPT_HTTPHEADER, headers.list);

  if (curl_multi_add_handle(multi.handle, e) != CURLM_OK) throw TransportFailure("libcurl refused the handle");
  std::atomic<bool> cancelled = false;
  {
    std::stop_callback onStop(stop, [&] {
      cancelled = true;
      curl_multi_wakeup(multi.handle);
    });
    const auto timeout = std::min(request.timeout, settings_.longestTimeout);
    const auto deadline = std::chrono::steady_clock::now() + settings_.longestExchange;
    auto lastProgress = std::chrono::steady_clock::now();
    // Bytes moved either way, and the connection and TLS handshake done: each counts as progress.
    std::array<curl_off_t, 4> lastMarks{};
    int running = 1;
    while (true) {
      if (cancelled) {
        curl_multi_remove_handle(multi.handle, e);
        throw TransportFailure("cancelled");
      }
      if (curl_multi_perform(multi.handle, &running) != CURLM_OK) {
        curl_multi_remove_handle(multi.handle, e);
        throw TransportFailure("libcurl failed");
      }
      if (running == 0) break;
      std::array<curl_off_t, 4> marks{};
      curl_easy_getinfo(e, CURLINFO_SIZE_UPLOAD_T, &marks[0]);
      curl_easy_getinfo(e, CURLINFO_SIZE_DOWNLOAD_T, &marks[1]);
      curl_easy_getinfo(e, CURLINFO_CONNECT_TIME_T, &marks[2]);
      curl_easy_getinfo(e, CURLINFO_APPCONNECT_TIME_T, &marks[3]);
      const auto now = std::chrono::steady_clock::now();
      if (marks != lastMarks) {
        lastMarks = marks;
        lastProgress = now;
      }
      const auto idle = std::chrono::duration_cast<std::chrono::milliseconds>(now - lastProgress);
      if (idle >= timeout) {
        curl_multi_remove_handle(multi.handle, e);
        throw TransportFailure("timed out");
      }
      if (now >= deadline) {
        curl_multi_remove_handle(multi.handle, e);
        throw TransportFailure("took too long");
      }
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - now);
      const auto wait = std::min({timeout - idle, left, std::chrono::milliseconds(1000)});
      curl_multi_poll(multi.handle, nullptr, 0, int(wait.count()) + 1, nullptr);
    }
  }

  CURLcode result = CURLE_OK;
  int pending = 0;
  while (CURLMsg* message = curl_multi_info_read(multi.handle, &pending)) {
    if (message->msg == CURLMSG_DONE && message->easy_handle == e) result = message->data.result;
  }
  curl_multi_remove_handle(multi.handle, e);

  long status = 0;
  curl_easy_getinfo(e, CURLINFO_RESPONSE_CODE, &status);
  if (result == CURLE_WRITE_ERROR && exchange.tooLarge) {
    exchange.response.status = status;
    exchange.response.bodyTooLarge = true;
    return std::move(exchange.response);
  }
  if (result != CURLE_OK) {
    throw TransportFailure(std::string(curl_easy_strerror(result)) + (errorText[0] ? std::string(": ") + errorText : ""));
  }
  exchange.response.status = status;
  return std::move(exchange.response);
}

}  // namespace sorrelby
