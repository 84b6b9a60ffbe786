#include "platform/instance/SingleInstance.h"

#include <sys/socket.h>
#include <unistd.h>

#include <QCryptographicHash>
#include <QDir>
#include <QEventLoop>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLocalServer>
#include <QLocalSocket>
#include <QPointer>
#include <QStandardPaths>
#include <QTimer>

#include "platform/files/PrivateFiles.h"

namespace sorrelby {
namespace {

constexpr char answer[] = "ok\n";

// Whether the process at the other end of a connected local socket is this user's.
bool peerIsThisUser(qintptr descriptor) {
  ucred peer{};
  socklen_t length = sizeof peer;
  if (descriptor < 0 || ::getsockopt(static_cast<int>(descriptor), SOL_SOCKET, SO_PEERCRED, &peer, &length) != 0) {
    return false;
  }
  return peer.uid == ::geteuid();
}

}  // namespace

SingleInstance::SingleInstance(const QString& key, QString folder, QObject* parent)
    : QObject(parent), folder_(std::move(folder)) {
  const QByteArray digest = QCryptographicHash::hash(key.toUtf8(), QCryptographicHash::Sha256).toHex();
  name_ = QStringLiteral("sorrelby-") + QString::fromLatin1(digest.left(32));
}

SingleInstance::~SingleInstance() {
  if (server_ != nullptr) server_->close();  // removes the socket file
  // lock_ goes last: it removes the lock file once the socket is gone.
}

QString SingleInstance::runtimeFolder() {
  const QString runtime = qEnvironmentVariable("XDG_RUNTIME_DIR");
  if (QDir::isAbsolutePath(runtime) && !PrivateFiles::checkFolder(runtime.toStdString())) return runtime;
  const QString cache = QStandardPaths::writableLocation(QStandardPaths::GenericCacheLocation);
  if (!QDir::isAbsolutePath(cache)) return {};
  const QString folder = cache + QStringLiteral("/Sorrelby");
  if (const std::error_code error = PrivateFiles::ensureFolder(folder.toStdString())) {
    qWarning("sorrelby: %s cannot hold the single-instance lock: %s", qPrintable(folder), error.message().c_str());
    return {};
  }
  return folder;
}

QString SingleInstance::lockPath() const { return folder_ + QLatin1Char('/') + name_ + QStringLiteral(".lock"); }
QString SingleInstance::socketPath() const { return folder_ + QLatin1Char('/') + name_ + QStringLiteral(".socket"); }

SingleInstance::Role SingleInstance::start(const Message& message, std::chrono::milliseconds wait) {
  if (folder_.isEmpty()) return Role::unguarded;
  if (const std::error_code error = PrivateFiles::checkFolder(folder_.toStdString())) {
    qWarning("sorrelby: %s cannot hold the single-instance lock: %s", qPrintable(folder_), error.message().c_str());
    return Role::unguarded;
  }
  lock_ = std::make_unique<QLockFile>(lockPath());
  // Never stale by age: only a lock whose process is gone is taken over.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) {
    listen();
    return Role::first;
  }
  lock_.reset();
  return send(message, wait);
}

bool SingleInstance::listen() {
  // The lock is ours: a socket file left here belongs to a process that is gone.
  QLocalServer::removeServer(socketPath());
  server_ = new QLocalServer(this);
  server_->setSocketOptions(QLocalServer::UserAccessOption);
  connect(server_, &QLocalServer::newConnection, this, &SingleInstance::accept);
  if (!server_->listen(socketPath())) {
    qWarning("sorrelby: cannot listen for later launches: %s", qPrintable(server_->errorString()));
    return false;
  }
  return true;
}

void SingleInstance::accept() {
  while (QLocalSocket* socket = server_->nextPendingConnection()) {
    connect(socket, &QLocalSocket::disconnected, socket, &QObject::deleteLater);
    if (!peerIsThisUser(socket->socketDescriptor())) {
      socket->abort();
      continue;
    }
    // A connection that sends no whole message in time is closed.
    auto* idle = new QTimer(socket);
    idle->setSingleShot(true);
    connect(idle, &QTimer::timeout, socket, &QLocalSocket::abort);
    idle->start(idleDeadline_);
    connect(socket, &QLocalSocket::readyRead, this, [this, socket, idle] {
      if (!socket->canReadLine()) {
        // A message over the bound is dropped unanswered.
        if (socket->bytesAvailable() > maxMessageBytes) socket->abort();
        return;
      }
      idle->stop();
      const QByteArray line = socket->readLine(maxMessageBytes + 2);
      const auto message = line.size() <= maxMessageBytes + 1 ? decode(line) : std::nullopt;
      if (!message) {
        socket->abort();
        return;
      }
      socket->write(answer);
      socket->flush();
      socket->disconnectFromServer();
      Q_EMIT received(message->texts, message->activationToken);
    });
  }
}

SingleInstance::Role SingleInstance::send(const Message& message, std::chrono::milliseconds wait) {
  const QByteArray line = encode(message);
  if (line.size() > maxMessageBytes + 1) return Role::tooLong;
  // Waited for in a loop of its own, so that a holder in this very process answers.
  QEventLoop loop;
  QLocalSocket socket;
  QByteArray reply;
  bool answered = false;
  bool untrusted = false;
  QTimer limit;
  limit.setSingleShot(true);
  connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  connect(&socket, &QLocalSocket::connected, &loop, [&] {
    // The message may hold a sign-in link: it goes to this user's process only.
    if (!peerIsThisUser(socket.socketDescriptor())) {
      untrusted = true;
      loop.quit();
      return;
    }
    socket.write(line);
  });
  connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
    if (untrusted) return;
    reply += socket.readAll();
    if (reply == answer) {
      answered = true;
      loop.quit();
    }
  });
  connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
  connect(&socket, &QLocalSocket::disconnected, &loop, [&] {
    if (untrusted) return;
    reply += socket.readAll();
    answered = reply == answer;
    loop.quit();
  });
  limit.start(wait);
  socket.connectToServer(socketPath());
  if (!answered && !untrusted && socket.state() != QLocalSocket::UnconnectedState) loop.exec();
  socket.abort();
  if (untrusted) return Role::untrusted;
  return answered ? Role::forwarded : Role::unreachable;
}

QByteArray SingleInstance::encode(const Message& message) {
  QJsonObject object;
  object.insert(QStringLiteral("texts"), QJsonArray::fromStringList(message.texts));
  object.insert(QStringLiteral("token"), message.activationToken);
  return QJsonDocument(object).toJson(QJsonDocument::Compact) + '\n';
}

std::optional<SingleInstance::Message> SingleInstance::decode(const QByteArray& line) {
  QJsonParseError error{};
  const QJsonDocument document = QJsonDocument::fromJson(line.trimmed(), &error);
  if (error.error != QJsonParseError::NoError || !document.isObject()) return std::nullopt;
  const QJsonObject object = document.object();
  const QJsonValue texts = object.value(QStringLiteral("texts"));
  const QJsonValue token = object.value(QStringLiteral("token"));
  if (!texts.isArray() || !(token.isString() || token.isUndefined())) return std::nullopt;
  Message message;
  for (const QJsonValue& text : texts.toArray()) {
    if (!text.isString()) return std::nullopt;
    message.texts.append(text.toString());
  }
  message.activationToken = token.toString();
  return message;
}

}  // namespace sorrelby
