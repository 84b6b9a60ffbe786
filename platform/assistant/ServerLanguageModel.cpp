#include "platform/assistant/ServerLanguageModel.h"

#include <nlohmann/json.hpp>

#include <atomic>
#include <cmath>
#include <cstdint>
#include <map>
#include <mutex>
#include <stop_token>
#include <thread>
#include <utility>

#include "core/cloud/HttpTransport.h"
#include "core/values/JSONValue.h"
#include "platform/http/CurlTransport.h"
#include "platform/time/MainExecutor.h"

namespace sorrelby {

namespace {

using Clock = std::chrono::steady_clock;
using Json = nlohmann::ordered_json;

// A reply is outside input: bounded in values as it is in bytes.
constexpr std::size_t maxReplyValues = 200'000;
constexpr std::size_t maxAnswerBytes = 64 * 1024;
constexpr std::size_t maxAnswerValues = 1024;
// Whole numbers a double holds exactly.
constexpr double largestExactInteger = 9007199254740992.0;

[[noreturn]] void fail(const std::string& message) {
  throw LanguageModelError(LanguageModelError::Code::generationFailed, message);
}

std::unique_ptr<HttpTransport> curlTransport(const ServerAddress& address) {
  CurlTransport::Settings settings;
  settings.allowsLoopbackHttp = address.isLoopback;
  settings.maxAnswerBytes = ServerLanguageModel::maxReplyBytes;
  return std::make_unique<CurlTransport>(settings);
}

HttpHeaders headersFor(const ServerLanguageModel::Configuration& configuration) {
  HttpHeaders headers{{"Accept", "application/json"}};
  if (configuration.key && !configuration.key->empty()) {
    headers.emplace_back("Authorization", "Bearer " + *configuration.key);
  }
  return headers;
}

// The object in a model's text: the whole text, or the part from its first "{" to
// its last "}" (a fence or a sentence around it).
std::string_view objectText(std::string_view content) {
  const std::size_t open = content.find('{');
  const std::size_t close = content.rfind('}');
  if (open == std::string_view::npos || close == std::string_view::npos || close < open) {
    fail("the answer holds no JSON object");
  }
  return content.substr(open, close - open + 1);
}

JSONValue checkedProperty(const DynamicGenerationSchema::Property& property, const JSONValue* value) {
  if (value == nullptr || value->isNull()) fail("the answer has no " + property.name);
  return std::visit(
      [&](const auto& schema) -> JSONValue {
        using Schema = std::decay_t<decltype(schema)>;
        if constexpr (std::is_same_v<Schema, DynamicGenerationSchema::Boolean>) {
          if (!value->isBool()) fail(property.name + " is not true or false");
        } else if constexpr (std::is_same_v<Schema, DynamicGenerationSchema::Integer>) {
          if (!value->isNumber()) fail(property.name + " is not a number");
          const double number = value->asNumber();
          if (std::floor(number) != number || std::fabs(number) > largestExactInteger) {
            fail(property.name + " is not a whole number");
          }
          if ((schema.minimum && number < double(*schema.minimum)) ||
              (schema.maximum && number > double(*schema.maximum))) {
            fail(property.name + " is out of its bounds");
          }
        } else if constexpr (std::is_same_v<Schema, DynamicGenerationSchema::Text>) {
          if (!value->isString()) fail(property.name + " is not a text");
        } else {
          if (!value->isString()) fail(property.name + " is not a text");
          bool listed = false;
          for (const auto& choice : schema.choices) listed = listed || choice == value->asString();
          if (!listed) fail(property.name + " is not one of its choices");
        }
        return *value;
      },
      property.schema);
}

Json propertySchema(const DynamicGenerationSchema::Property& property) {
  Json json = std::visit(
      [](const auto& schema) -> Json {
        using Schema = std::decay_t<decltype(schema)>;
        if constexpr (std::is_same_v<Schema, DynamicGenerationSchema::Boolean>) {
          return Json{{"type", "boolean"}};
        } else if constexpr (std::is_same_v<Schema, DynamicGenerationSchema::Integer>) {
          Json integer{{"type", "integer"}};
          if (schema.minimum) integer["minimum"] = *schema.minimum;
          if (schema.maximum) integer["maximum"] = *schema.maximum;
          return integer;
        } else if constexpr (std::is_same_v<Schema, DynamicGenerationSchema::Text>) {
          return Json{{"type", "string"}};
        } else {
          return Json{{"type", "string"}, {"enum", schema.choices}};
        }
      },
      property.schema);
  if (property.description) json["description"] = *property.description;
  return json;
}

Json schemaJson(const GenerationSchema& schema) {
  Json properties = Json::object();
  Json required = Json::array();
  for (const auto& property : schema.root().properties) {
    properties[property.name] = propertySchema(property);
    if (!property.isOptional) required.push_back(property.name);
  }
  Json json{{"type", "object"}, {"properties", std::move(properties)}, {"required", std::move(required)},
            {"additionalProperties", false}};
  if (schema.root().description) json["description"] = *schema.root().description;
  return json;
}

std::string dumped(const Json& json) { return json.dump(-1, ' ', false, Json::error_handler_t::replace); }

}  // namespace

// ---- What the model keeps on the main thread ----

struct ServerLanguageModel::Shared {
  enum class State { unconfigured, notReady, ready };

  Shared(MainExecutor& mainQueue, Options givenOptions) : main(mainQueue), options(std::move(givenOptions)) {
    if (!options.transport) options.transport = curlTransport;
  }

  void setState(State next) {
    if (next == state) return;
    state = next;
    // Observers may come and go while they are told.
    std::vector<std::size_t> ids;
    for (const auto& [id, observer] : observers) ids.push_back(id);
    for (const std::size_t id : ids) {
      if (const auto found = observers.find(id); found != observers.end()) {
        auto observer = found->second;
        observer();
      }
    }
  }

  void stopListing() {
    if (lister.joinable()) {
      lister.request_stop();
      lister.join();
    }
    listing = false;
  }

  void list(const std::shared_ptr<Shared>& self) {
    if (!configuration || listing) return;
    if (lister.joinable()) lister.join();  // done: its result is in
    listing = true;
    lastList = Clock::now();
    lister = std::jthread([weak = std::weak_ptr<Shared>(self), &mainQueue = main, transport = options.transport(configuration->address),
                           configuration = *configuration, timeout = options.listTimeout,
                           generation = generation](std::stop_token stop) {
      std::optional<std::string> listed;
      try {
        HttpRequest request{"GET", configuration.address.url("/v1/models"), headersFor(configuration), {}, timeout};
        const HttpResponse response = transport->send(request, stop);
        if (response.status == 200 && !response.bodyTooLarge) {
          listed = listedModel(response.body, configuration.model);
        }
      } catch (const std::exception&) {
        // No server there yet: not ready.
      }
      if (stop.stop_requested()) return;
      mainQueue.post([weak, generation, listed = std::move(listed)] {
        auto shared = weak.lock();
        if (!shared || shared->generation != generation) return;
        shared->listing = false;
        if (listed) {
          shared->listedId = *listed;
          shared->publishTarget();
        }
        shared->setState(listed ? State::ready : State::notReady);
      });
    });
  }

  // What a session asks with: the configuration in force and the model's id.
  struct Target {
    Configuration configuration;
    std::string model;
    std::uint64_t generation = 0;
  };
  void publishTarget() {
    std::optional<Target> target;
    if (configuration) target = Target{*configuration, listedId.empty() ? configuration->model : listedId, generation};
    std::lock_guard lock(targetMutex);
    current = std::move(target);
  }
  std::optional<Target> target() const {
    std::lock_guard lock(targetMutex);
    return current;
  }

  MainExecutor& main;
  Options options;
  std::optional<Configuration> configuration;
  // Counts configurations: what comes back for an earlier one is dropped.
  std::uint64_t generation = 0;
  State state = State::unconfigured;
  // The model's id as the server lists it.
  std::string listedId;
  bool listing = false;
  Clock::time_point lastList;
  // Whether the server refused the JSON-schema option (then it is not sent again).
  std::shared_ptr<std::atomic<bool>> refusesSchemaOption = std::make_shared<std::atomic<bool>>(false);
  std::map<std::size_t, std::function<void()>> observers;
  std::size_t nextObserver = 0;
  // Read by the sessions' workers.
  mutable std::mutex targetMutex;
  std::optional<Target> current;
  // Last: stopped and joined first.
  std::jthread lister;
};

// ---- A session: one conversation's instructions, asked on a worker ----

// A session asks the server in force when it is asked, so that a session prewarmed
// before the settings changed never goes to the server of before.
class ServerLanguageModel::Session final : public LanguageModelSession {
 public:
  Session(std::weak_ptr<Shared> shared, MainExecutor& main, std::string instructions, Options options,
          std::shared_ptr<std::atomic<bool>> refusesSchemaOption)
      : shared_(std::move(shared)),
        main_(main),
        instructions_(std::move(instructions)),
        options_(std::move(options)),
        refusesSchemaOption_(std::move(refusesSchemaOption)) {}

  // The server loads its model on the first request; nothing to do ahead.
  void prewarm() override {}

  std::string respond(const std::string& prompt, const GenerationSchema& schema, const GenerationOptions& options,
                      std::stop_token stop) override {
    std::optional<Shared::Target> target;
    if (auto shared = shared_.lock()) target = shared->target();
    if (!target) throw LanguageModelError(LanguageModelError::Code::unavailable, "no model server is configured");
    const Configuration& configuration = target->configuration;
    const std::unique_ptr<HttpTransport> transport = options_.transport(configuration.address);
    bool constrained = !refusesSchemaOption_->load();
    while (true) {
      HttpRequest request{"POST", configuration.address.url("/v1/chat/completions"), headersFor(configuration),
                          requestBody(target->model, instructions_, prompt, schema, options, constrained),
                          options_.answerTimeout};
      request.headers.emplace_back("Content-Type", "application/json");
      HttpResponse response;
      try {
        response = transport->send(request, stop);
      } catch (const TransportFailure& failure) {
        if (stop.stop_requested()) {
          throw LanguageModelError(LanguageModelError::Code::cancelled, "the request was stopped");
        }
        serverLost(target->generation);
        fail(std::string("the model's server did not answer: ") + failure.what());
      }
      if (response.bodyTooLarge) fail("the model's server answered too much");
      if (response.status == 200) return checkedAnswer(response.body, schema);
      // A server that does not take the JSON-schema option says so with a 400 (or
      // 422); it is asked again for JSON in words, and the answer checked as ever.
      if (constrained && (response.status == 400 || response.status == 422)) {
        refusesSchemaOption_->store(true);
        constrained = false;
        continue;
      }
      if (response.status == 401 || response.status == 403) fail("the model's server refused the key");
      fail("the model's server answered with status " + std::to_string(response.status));
    }
  }

 private:
  void serverLost(std::uint64_t generation) {
    main_.post([weak = shared_, generation] {
      auto shared = weak.lock();
      if (!shared || shared->generation != generation || shared->state == Shared::State::unconfigured) return;
      shared->setState(Shared::State::notReady);
    });
  }

  std::weak_ptr<Shared> shared_;
  MainExecutor& main_;
  const std::string instructions_;
  const Options options_;
  std::shared_ptr<std::atomic<bool>> refusesSchemaOption_;
};

// ---- The model ----

ServerLanguageModel::ServerLanguageModel(MainExecutor& main) : ServerLanguageModel(main, Options{}) {}

ServerLanguageModel::ServerLanguageModel(MainExecutor& main, Options options)
    : shared_(std::make_shared<Shared>(main, std::move(options))) {}

ServerLanguageModel::~ServerLanguageModel() { shared_->stopListing(); }

void ServerLanguageModel::configure(std::optional<Configuration> configuration) {
  if (configuration == shared_->configuration) return;
  shared_->stopListing();
  ++shared_->generation;
  shared_->configuration = std::move(configuration);
  shared_->listedId.clear();
  shared_->refusesSchemaOption->store(false);
  shared_->publishTarget();
  shared_->setState(shared_->configuration ? Shared::State::notReady : Shared::State::unconfigured);
  shared_->list(shared_);
}

const std::optional<ServerLanguageModel::Configuration>& ServerLanguageModel::configuration() const {
  return shared_->configuration;
}

LanguageModelAvailability ServerLanguageModel::availability() const {
  switch (shared_->state) {
    case Shared::State::unconfigured:
      return LanguageModelAvailability::unavailable(LanguageModelAvailability::Reason::other);
    case Shared::State::notReady:
      if (Clock::now() - shared_->lastList >= shared_->options.listInterval) shared_->list(shared_);
      return LanguageModelAvailability::unavailable(LanguageModelAvailability::Reason::modelNotReady);
    case Shared::State::ready:
      break;
  }
  return LanguageModelAvailability::available();
}

std::unique_ptr<LanguageModelSession> ServerLanguageModel::makeSession(const std::string& instructions) {
  return std::make_unique<Session>(shared_, shared_->main, instructions, shared_->options,
                                   shared_->refusesSchemaOption);
}

Cancellable ServerLanguageModel::observeAvailability(std::function<void()> changed) {
  const std::size_t id = shared_->nextObserver++;
  shared_->observers.emplace(id, std::move(changed));
  return Cancellable([weak = std::weak_ptr<Shared>(shared_), id] {
    if (auto shared = weak.lock()) shared->observers.erase(id);
  });
}

void ServerLanguageModel::refresh() { shared_->list(shared_); }

// ---- The interface's texts ----

std::string ServerLanguageModel::jsonSchema(const GenerationSchema& schema) { return dumped(schemaJson(schema)); }

std::string ServerLanguageModel::requestBody(const std::string& model, const std::string& instructions,
                                             const std::string& prompt, const GenerationSchema& schema,
                                             const GenerationOptions& options, bool constrained) {
  std::string user = prompt;
  if (options.includeSchemaInPrompt || !constrained) {
    user += "\n\nAnswer with one JSON object and nothing else, following this JSON schema:\n" + jsonSchema(schema);
  }
  Json body{{"model", model},
            {"messages", Json::array({Json{{"role", "system"}, {"content", instructions}},
                                      Json{{"role", "user"}, {"content", user}}})},
            {"stream", false}};
  if (options.greedy) body["temperature"] = 0;
  if (constrained) {
    body["response_format"] = Json{
        {"type", "json_schema"},
        {"json_schema", Json{{"name", schema.root().name}, {"schema", schemaJson(schema)}, {"strict", true}}}};
  }
  return dumped(body);
}

std::string ServerLanguageModel::checkedAnswer(std::string_view reply, const GenerationSchema& schema) {
  std::string content;
  try {
    const JSONValue json = JSONValue::parse(reply, maxReplyValues);
    const JSONValue* choices = json.isObject() ? json.asObject().find("choices") : nullptr;
    if (choices == nullptr || !choices->isArray() || choices->asArray().empty()) fail("the reply holds no answer");
    const JSONValue& first = choices->asArray().front();
    const JSONValue* message = first.isObject() ? first.asObject().find("message") : nullptr;
    const JSONValue* text = message && message->isObject() ? message->asObject().find("content") : nullptr;
    if (text == nullptr || !text->isString()) fail("the reply holds no answer");
    content = text->asString();
  } catch (const DecodingError& error) {
    fail(std::string("the reply is not JSON: ") + error.what());
  }
  if (content.size() > maxAnswerBytes) fail("the answer is too long");
  JSONValue answer;
  try {
    answer = JSONValue::parse(objectText(content), maxAnswerValues);
  } catch (const DecodingError& error) {
    fail(std::string("the answer is not JSON: ") + error.what());
  }
  if (!answer.isObject()) fail("the answer is not a JSON object");
  JSONObject checked;
  for (const auto& property : schema.root().properties) {
    const JSONValue* value = answer.asObject().find(property.name);
    if (property.isOptional && (value == nullptr || value->isNull())) continue;
    checked.set(property.name, checkedProperty(property, value));
  }
  return JSONValue(std::move(checked)).canonical();
}

std::optional<std::string> ServerLanguageModel::listedModel(std::string_view reply, const std::string& model) {
  try {
    const JSONValue json = JSONValue::parse(reply, maxReplyValues);
    const JSONValue* data = json.isObject() ? json.asObject().find("data") : nullptr;
    if (data == nullptr || !data->isArray()) return std::nullopt;
    for (const JSONValue& entry : data->asArray()) {
      const JSONValue* id = entry.isObject() ? entry.asObject().find("id") : nullptr;
      if (id == nullptr || !id->isString() || id->asString().empty()) continue;
      const std::string& name = id->asString();
      if (model.empty() || name == model) return name;
      const std::size_t slash = name.find_last_of('/');
      const std::string file = slash == std::string::npos ? name : name.substr(slash + 1);
      if (file == model || name == model + ":latest" ||
          (file.ends_with(".gguf") && file.substr(0, file.size() - 5) == model)) {
        return name;
      }
    }
  } catch (const DecodingError&) {
  }
  return std::nullopt;
}

}  // namespace sorrelby
