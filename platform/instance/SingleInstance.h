#pragma once
// One program per data folder. The first process, elected by a lock file, listens on
// a local socket that only its user may open; a later process sends it its texts
// (its arguments, such as a sign-in link) and the launcher's activation token, waits
// for the answer and ends. The first hands each message on with `received`.
//
// The lock and the socket live in a folder only the user owns: $XDG_RUNTIME_DIR, else
// "Sorrelby" in the user's cache folder (made 0700); both are checked without
// following links, and a folder of another user or one others may write to is never
// used. They are named after a hash of the key, the data folder's path: runs over
// folders of their own never meet. A lock left by a process that died is taken over,
// and its socket replaced. Each end checks who is at the other (SO_PEERCRED): the
// first hangs up on another user's process, and a later one sends nothing to a
// socket another user listens on.
//
// The message is one line of compact JSON, {"texts": [...], "token": "..."}, of at
// most maxMessageBytes; a longer or malformed one is dropped unanswered, and a
// connection that sends no whole line within the idle deadline is closed. Main
// thread only; the wait of a later process runs the event loop, so the first may
// even live in the same process.

#include <chrono>
#include <memory>
#include <optional>

#include <QLockFile>
#include <QObject>
#include <QString>
#include <QStringList>

class QLocalServer;
class QLocalSocket;

namespace sorrelby {

class SingleInstance final : public QObject {
  Q_OBJECT

 public:
  static constexpr qsizetype maxMessageBytes = 64 * 1024;

  struct Message {
    QStringList texts;
    // The launcher's XDG_ACTIVATION_TOKEN; empty for none.
    QString activationToken;
  };

  enum class Role {
    // This process holds the folder: it listens, and `received` tells each message.
    first,
    // Another process holds the folder and took the message: this one ends.
    forwarded,
    // Another process holds the lock but did not answer in time: this one goes on
    // as if alone (and then meets the held folder).
    unreachable,
    // Another process holds the folder, but the message is over maxMessageBytes:
    // nothing was sent.
    tooLong,
    // The socket's listener is another user's process: nothing was sent.
    untrusted,
    // No folder for the user alone (none given, or the one given is a link, another
    // user's or open to others): neither lock nor socket, this one goes on alone.
    unguarded,
  };

  // Over `key` (the data folder's path). `folder` holds the lock and the socket; by
  // default runtimeFolder().
  explicit SingleInstance(const QString& key, QString folder = runtimeFolder(), QObject* parent = nullptr);
  ~SingleInstance() override;
  SingleInstance(const SingleInstance&) = delete;
  SingleInstance& operator=(const SingleInstance&) = delete;

  // $XDG_RUNTIME_DIR when it is a folder of this user's that no one else may write
  // to; else "Sorrelby" in the user's cache folder ($XDG_CACHE_HOME, else ~/.cache),
  // created for the user alone or narrowed to 0700; empty when neither will do.
  static QString runtimeFolder();

  // How long a connection may stay open without sending its whole message.
  void setIdleDeadline(std::chrono::milliseconds deadline) { idleDeadline_ = deadline; }

  // The lock file's and the socket's paths.
  QString lockPath() const;
  QString socketPath() const;

  // Takes the lock and listens, or sends `message` to the holder and waits up to
  // `wait` for its answer. Once only.
  Role start(const Message& message, std::chrono::milliseconds wait = std::chrono::seconds(5));

  // The message's line, and its reading (none for a text that is not one).
  static QByteArray encode(const Message& message);
  static std::optional<Message> decode(const QByteArray& line);

 Q_SIGNALS:
  // A later process's message, in the order they came.
  void received(const QStringList& texts, const QString& activationToken);

 private:
  bool listen();
  Role send(const Message& message, std::chrono::milliseconds wait);
  void accept();

  QString folder_;
  QString name_;
  std::unique_ptr<QLockFile> lock_;
  QLocalServer* server_ = nullptr;
  std::chrono::milliseconds idleDeadline_ = std::chrono::seconds(10);
};

}  // namespace sorrelby
