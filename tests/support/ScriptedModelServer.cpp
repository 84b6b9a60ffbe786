#include "tests/support/ScriptedModelServer.h"

#include <httplib.h>
#include <nlohmann/json.hpp>

#include <condition_variable>
#include <deque>
#include <mutex>
#include <stdexcept>
#include <thread>
#include <utility>

namespace sorrelby::testing {

struct ScriptedModelServer::Running {
  struct Reply {
    int status = 200;
    std::string body;
  };

  httplib::Server server;
  int port = 0;
  std::thread thread;

  mutable std::mutex mutex;
  mutable std::condition_variable changed;
  std::vector<std::string> models;
  SchemaOption option = SchemaOption::honoured;
  std::deque<Reply> replies;
  bool held = false;
  bool stopping = false;
  std::vector<ChatRequest> requests;
  std::size_t listings = 0;
};

std::string ScriptedModelServer::replyWith(const std::string& content) {
  return nlohmann::json{{"object", "chat.completion"},
                        {"choices", nlohmann::json::array({nlohmann::json{
                                        {"index", 0},
                                        {"message", {{"role", "assistant"}, {"content", content}}},
                                        {"finish_reason", "stop"}}})}}
      .dump();
}

ScriptedModelServer::ScriptedModelServer() : running_(std::make_unique<Running>()) {
  Running& running = *running_;
  running.server.Get("/v1/models", [&running](const httplib::Request&, httplib::Response& response) {
    nlohmann::json data = nlohmann::json::array();
    {
      std::lock_guard lock(running.mutex);
      ++running.listings;
      for (const auto& id : running.models) data.push_back({{"id", id}, {"object", "model"}});
    }
    response.set_content(nlohmann::json{{"object", "list"}, {"data", data}}.dump(), "application/json");
  });
  running.server.Post("/v1/chat/completions", [&running](const httplib::Request& request,
                                                         httplib::Response& response) {
    const auto body = nlohmann::json::parse(request.body, nullptr, false);
    ChatRequest received{request.body, request.get_header_value("Authorization"),
                         body.is_object() && body.contains("response_format")};
    std::unique_lock lock(running.mutex);
    running.requests.push_back(received);
    running.changed.notify_all();
    running.changed.wait(lock, [&] { return !running.held || running.stopping; });
    if (running.option == SchemaOption::refused && received.hasSchemaOption) {
      response.status = 400;
      response.set_content(R"({"error":{"message":"response_format is not supported"}})", "application/json");
      return;
    }
    if (running.replies.empty()) {
      response.status = 500;
      response.set_content(R"({"error":{"message":"nothing queued"}})", "application/json");
      return;
    }
    Running::Reply reply = std::move(running.replies.front());
    running.replies.pop_front();
    response.status = reply.status;
    response.set_content(reply.body, "application/json");
  });
  running.port = running.server.bind_to_any_port("127.0.0.1");
  if (running.port <= 0) throw std::runtime_error("scripted model server not bound");
  running.thread = std::thread([&running] { running.server.listen_after_bind(); });
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (!running.server.is_running() && std::chrono::steady_clock::now() < deadline) std::this_thread::yield();
  if (!running.server.is_running()) {
    running.thread.detach();
    throw std::runtime_error("scripted model server did not start");
  }
}

ScriptedModelServer::~ScriptedModelServer() {
  {
    std::lock_guard lock(running_->mutex);
    running_->stopping = true;
  }
  running_->changed.notify_all();
  running_->server.stop();
  if (running_->thread.joinable()) running_->thread.join();
}

int ScriptedModelServer::port() const { return running_->port; }

std::string ScriptedModelServer::address() const { return "http://127.0.0.1:" + std::to_string(running_->port); }

void ScriptedModelServer::setModels(std::vector<std::string> ids) {
  std::lock_guard lock(running_->mutex);
  running_->models = std::move(ids);
}

void ScriptedModelServer::setSchemaOption(SchemaOption option) {
  std::lock_guard lock(running_->mutex);
  running_->option = option;
}

void ScriptedModelServer::queueContent(std::string content) { queueReply(200, replyWith(content)); }

void ScriptedModelServer::queueReply(int status, std::string body) {
  std::lock_guard lock(running_->mutex);
  running_->replies.push_back({status, std::move(body)});
}

void ScriptedModelServer::hold() {
  std::lock_guard lock(running_->mutex);
  running_->held = true;
}

void ScriptedModelServer::release() {
  {
    std::lock_guard lock(running_->mutex);
    running_->held = false;
  }
  running_->changed.notify_all();
}

bool ScriptedModelServer::waitForChatRequests(std::size_t count, std::chrono::milliseconds limit) const {
  std::unique_lock lock(running_->mutex);
  return running_->changed.wait_for(lock, limit, [&] { return running_->requests.size() >= count; });
}

std::vector<ScriptedModelServer::ChatRequest> ScriptedModelServer::chatRequests() const {
  std::lock_guard lock(running_->mutex);
  return running_->requests;
}

std::size_t ScriptedModelServer::modelListings() const {
  std::lock_guard lock(running_->mutex);
  return running_->listings;
}

}  // namespace sorrelby::testing
