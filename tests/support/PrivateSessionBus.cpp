#include "tests/support/PrivateSessionBus.h"

// GIO names fields "signals", a keyword macro of Qt's: a source before this one in a
// unity batch may have included Qt.
#pragma push_macro("signals")
#undef signals
#include <gio/gio.h>
#pragma pop_macro("signals")
#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>

namespace sorrelby {

namespace {

// Runs GDBus on a context of its own for one question to the bus, and waits.
class BusQuestion {
 public:
  explicit BusQuestion(const std::string& address) : context_(g_main_context_new()) {
    g_main_context_push_thread_default(context_);
    GError* error = nullptr;
    connection_ = g_dbus_connection_new_for_address_sync(
        address.c_str(),
        static_cast<GDBusConnectionFlags>(G_DBUS_CONNECTION_FLAGS_AUTHENTICATION_CLIENT |
                                          G_DBUS_CONNECTION_FLAGS_MESSAGE_BUS_CONNECTION),
        nullptr, nullptr, &error);
    if (error != nullptr) g_error_free(error);
  }
  ~BusQuestion() {
    if (connection_ != nullptr) {
      g_dbus_connection_close_sync(connection_, nullptr, nullptr);
      g_object_unref(connection_);
    }
    g_main_context_pop_thread_default(context_);
    g_main_context_unref(context_);
  }
  BusQuestion(const BusQuestion&) = delete;
  BusQuestion& operator=(const BusQuestion&) = delete;

  bool hasOwner(const std::string& name) const {
    if (connection_ == nullptr) return false;
    GVariant* reply = g_dbus_connection_call_sync(connection_, "org.freedesktop.DBus", "/org/freedesktop/DBus",
                                                  "org.freedesktop.DBus", "NameHasOwner",
                                                  g_variant_new("(s)", name.c_str()), G_VARIANT_TYPE("(b)"),
                                                  G_DBUS_CALL_FLAGS_NONE, -1, nullptr, nullptr);
    if (reply == nullptr) return false;
    gboolean owned = FALSE;
    g_variant_get(reply, "(b)", &owned);
    g_variant_unref(reply);
    return owned != FALSE;
  }

  // Waits for the name to get an owner, told by the bus's NameOwnerChanged signal.
  bool waitForOwner(const std::string& name, guint limitMilliseconds) {
    if (connection_ == nullptr) return false;
    struct Wait {
      bool owned = false;
      bool expired = false;
    } wait;
    const guint subscription = g_dbus_connection_signal_subscribe(
        connection_, "org.freedesktop.DBus", "org.freedesktop.DBus", "NameOwnerChanged", "/org/freedesktop/DBus",
        name.c_str(), G_DBUS_SIGNAL_FLAGS_NONE,
        [](GDBusConnection*, const gchar*, const gchar*, const gchar*, const gchar*, GVariant* parameters,
           gpointer data) {
          const gchar* newOwner = nullptr;
          g_variant_get(parameters, "(&s&s&s)", nullptr, nullptr, &newOwner);
          if (newOwner != nullptr && *newOwner != '\0') static_cast<Wait*>(data)->owned = true;
        },
        &wait, nullptr);
    wait.owned = hasOwner(name);  // after subscribing: a change in between is not missed
    GSource* limit = g_timeout_source_new(limitMilliseconds);
    g_source_set_callback(
        limit,
        [](gpointer data) -> gboolean {
          static_cast<Wait*>(data)->expired = true;
          return G_SOURCE_REMOVE;
        },
        &wait, nullptr);
    g_source_attach(limit, context_);
    while (!wait.owned && !wait.expired) g_main_context_iteration(context_, TRUE);
    g_source_destroy(limit);
    g_source_unref(limit);
    g_dbus_connection_signal_unsubscribe(connection_, subscription);
    return wait.owned;
  }

 private:
  GMainContext* context_;
  GDBusConnection* connection_ = nullptr;
};

}  // namespace

PrivateSessionBus::PrivateSessionBus() : home_(folder_.path() / "home"), runtime_(folder_.path() / "runtime") {
  for (const char* sub : {".config", ".local/share", ".cache"}) std::filesystem::create_directories(home_ / sub);
  std::filesystem::create_directories(runtime_);
  std::filesystem::permissions(runtime_, std::filesystem::perms::owner_all);

  // No <servicedir> and no standard ones: nothing is started on demand.
  const auto configuration = folder_.path() / "bus.conf";
  writeFile(configuration,
            "<!DOCTYPE busconfig PUBLIC \"-//freedesktop//DTD D-Bus Bus Configuration 1.0//EN\"\n"
            " \"http://www.freedesktop.org/standards/dbus/1.0/busconfig.dtd\">\n"
            "<busconfig>\n"
            "  <type>session</type>\n"
            "  <listen>unix:path=" +
                (runtime_ / "bus").string() +
                "</listen>\n"
                "  <auth>EXTERNAL</auth>\n"
                "  <policy context=\"default\">\n"
                "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
                "    <allow eavesdrop=\"true\"/>\n"
                "    <allow own=\"*\"/>\n"
                "  </policy>\n"
                "</busconfig>\n");
  Subprocess::Options options;
  options.environment = environmentWith(variables());
  options.extraPipeFd = 3;
  options.log = folder_.path() / "bus.log";
  bus_ = std::make_unique<Subprocess>(
      std::vector<std::string>{"dbus-daemon", "--config-file=" + configuration.string(), "--nofork",
                               "--print-address=3"},
      options);
  // The address is printed once the bus listens.
  char buffer[512];
  std::string printed;
  while (printed.find('\n') == std::string::npos) {
    const ssize_t n = ::read(bus_->extraFd(), buffer, sizeof buffer);
    if (n <= 0) throw std::runtime_error("PrivateSessionBus: dbus-daemon did not start, see " + options.log.string());
    printed.append(buffer, static_cast<std::size_t>(n));
  }
  address_ = printed.substr(0, printed.find('\n'));
}

PrivateSessionBus::~PrivateSessionBus() {
  keyring_.reset();  // stopped by its pid, before the bus it speaks on
  bus_.reset();
}

EnvironmentChanges PrivateSessionBus::variables() const {
  EnvironmentChanges changes = {
      {"HOME", home_.string()},
      {"XDG_CONFIG_HOME", (home_ / ".config").string()},
      {"XDG_DATA_HOME", (home_ / ".local/share").string()},
      {"XDG_CACHE_HOME", (home_ / ".cache").string()},
      {"XDG_RUNTIME_DIR", runtime_.string()},
      {"DISPLAY", std::nullopt},
      {"WAYLAND_DISPLAY", std::nullopt},
      {"GNOME_KEYRING_CONTROL", std::nullopt},
      {"SSH_AUTH_SOCK", std::nullopt},
      {"DBUS_SYSTEM_BUS_ADDRESS", "unix:path=" + (runtime_ / "no-system-bus").string()},
  };
  changes["DBUS_SESSION_BUS_ADDRESS"] =
      address_.empty() ? std::optional<std::string>("unix:path=" + (runtime_ / "bus").string()) : address_;
  return changes;
}

void PrivateSessionBus::exportToThisProcess() const {
  for (const auto& [name, value] : variables()) {
    if (value) {
      ::setenv(name.c_str(), value->c_str(), 1);
    } else {
      ::unsetenv(name.c_str());
    }
  }
}

void PrivateSessionBus::startKeyring(const std::optional<std::string>& password) {
  Subprocess::Options options;
  options.environment = environmentWith(variables());
  options.log = folder_.path() / "keyring.log";
  std::vector<std::string> argv = {"gnome-keyring-daemon", "--foreground", "--components=secrets"};
  if (password) {
    argv.push_back("--unlock");
    options.input = *password;
  }
  keyring_ = std::make_unique<Subprocess>(argv, options);
  if (!BusQuestion(address_).waitForOwner("org.freedesktop.secrets", 10000)) {
    throw std::runtime_error("PrivateSessionBus: the keyring did not come up, see " + options.log.string());
  }
}

bool PrivateSessionBus::hasOwner(const std::string& name) const { return BusQuestion(address_).hasOwner(name); }

bool PrivateSessionBus::waitForOwner(const std::string& name, unsigned limitMilliseconds) const {
  return BusQuestion(address_).waitForOwner(name, limitMilliseconds);
}

}  // namespace sorrelby
