#include "tests/support/LocalHttpsServer.h"

#include <httplib.h>
#include <openssl/pem.h>

#include <chrono>
#include <stdexcept>
#include <thread>

namespace sorrelby::testing {

struct LocalHttpsServer::Running {
  std::unique_ptr<httplib::SSLServer> server;
  int port = 0;
  std::thread thread;
};

namespace {

httplib::SSLServer* makeServer(const TestCertificate& certificate) {
  BIO* certificateText = BIO_new_mem_buf(certificate.certificatePEM.data(), int(certificate.certificatePEM.size()));
  BIO* keyText = BIO_new_mem_buf(certificate.privateKeyPEM.data(), int(certificate.privateKeyPEM.size()));
  X509* x509 = PEM_read_bio_X509(certificateText, nullptr, nullptr, nullptr);
  EVP_PKEY* key = PEM_read_bio_PrivateKey(keyText, nullptr, nullptr, nullptr);
  BIO_free(certificateText);
  BIO_free(keyText);
  // The server's TLS context takes its own references.
  auto* server = (x509 && key) ? new httplib::SSLServer(x509, key) : nullptr;
  X509_free(x509);
  EVP_PKEY_free(key);
  return server;
}

}  // namespace

LocalHttpsServer::LocalHttpsServer(const TestCertificate& certificate, Handler handler)
    : running_(std::make_unique<Running>()) {
  running_->server.reset(makeServer(certificate));
  if (!running_->server || !running_->server->is_valid()) throw std::runtime_error("local HTTPS server not made");
  auto serve = [handler = std::move(handler)](const httplib::Request& request, httplib::Response& response) {
    ReceivedRequest received{request.method, request.target, {}, request.body};
    for (const auto& [name, value] : request.headers) {
      // The server library files the socket's addresses among the fields: they never came over the wire.
      if (name == "REMOTE_ADDR" || name == "REMOTE_PORT" || name == "LOCAL_ADDR" || name == "LOCAL_PORT") continue;
      received.headers.emplace_back(name, value);
    }
    const HttpResponse answer = handler(received);
    response.status = int(answer.status);
    for (const auto& [name, value] : answer.headers) response.set_header(name, value);
    response.body = answer.body;
  };
  httplib::Server& server = *running_->server;
  // As the backup server does: a client slow to send its request or read its answer
  // (a sanitized build on a busy machine) keeps its connection for 30 seconds, not
  // the library's 5.
  server.set_read_timeout(std::chrono::seconds(30));
  server.set_write_timeout(std::chrono::seconds(30));
  server.Get(".*", serve);
  server.Post(".*", serve);
  server.Put(".*", serve);
  server.Delete(".*", serve);
  server.Patch(".*", serve);
  running_->port = server.bind_to_any_port("127.0.0.1");
  if (running_->port <= 0) throw std::runtime_error("local HTTPS server not bound");
  // The socket listens already: connections wait in its queue until the loop runs.
  running_->thread = std::thread([&server] { server.listen_after_bind(); });
  // stop() only ends a loop that runs: wait for it, a bounded while.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(30);
  while (!server.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  if (!server.is_running()) {
    running_->thread.detach();
    throw std::runtime_error("local HTTPS server did not start");
  }
}

LocalHttpsServer::~LocalHttpsServer() {
  running_->server->stop();
  if (running_->thread.joinable()) running_->thread.join();
}

int LocalHttpsServer::port() const { return running_->port; }

std::string LocalHttpsServer::baseURL() const { return "https://127.0.0.1:" + std::to_string(running_->port); }

}  // namespace sorrelby::testing
