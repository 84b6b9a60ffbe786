#include "platform/instance/SingleInstance.h"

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
#include <QTimer>

namespace sorrelby {
namespace {

constexpr char answer[] = "ok\n";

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
  if (!runtime.isEmpty() && QFileInfo(runtime).isDir()) return runtime;
  return QDir::tempPath();
}

QString SingleInstance::lockPath() const { return folder_ + QLatin1Char('/') + name_ + QStringLiteral(".lock"); }
QString SingleInstance::socketPath() const { return folder_ + QLatin1Char('/') + name_ + QStringLiteral(".socket"); }

SingleInstance::Role SingleInstance::start(const Message& message, std::chrono::milliseconds wait) {
  lock_ = std::make_unique<QLockFile>(lockPath());
  // Never stale by age: only a lock whose process is gone is taken over.
  lock_->setStaleLockTime(0);
  if (lock_->tryLock(0)) {
    listen();
    return Role::first;
  }
  lock_.reset();
  return send(message, wait) ? Role::forwarded : Role::unreachable;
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
    connect(socket, &QLocalSocket::readyRead, this, [this, socket] {
      if (!socket->canReadLine()) {
        // A message over the bound is dropped unanswered.
        if (socket->bytesAvailable() > maxMessageBytes) socket->abort();
        return;
      }
      const QByteArray line = socket->readLine(maxMessageBytes + 2);
      const auto message = line.size() <= maxMessageBytes + 1 ? decode(line) : std::nullopt;
      if (!message) {
        socket->abort();
        return;
      }
      socket->write(answer);
      socket->flush();
      socket->disconnectFromServer();
      emit received(message->texts, message->activationToken);
    });
  }
}

bool SingleInstance::send(const Message& message, std::chrono::milliseconds wait) {
  const QByteArray line = encode(message);
  if (line.size() > maxMessageBytes + 1) return false;
  // Waited for in a loop of its own, so that a holder in this very process answers.
  QEventLoop loop;
  QLocalSocket socket;
  QByteArray reply;
  bool answered = false;
  QTimer limit;
  limit.setSingleShot(true);
  connect(&limit, &QTimer::timeout, &loop, &QEventLoop::quit);
  connect(&socket, &QLocalSocket::connected, &loop, [&] { socket.write(line); });
  connect(&socket, &QLocalSocket::readyRead, &loop, [&] {
    reply += socket.readAll();
    if (reply == answer) {
      answered = true;
      loop.quit();
    }
  });
  connect(&socket, &QLocalSocket::errorOccurred, &loop, &QEventLoop::quit);
  connect(&socket, &QLocalSocket::disconnected, &loop, [&] {
    reply += socket.readAll();
    answered = reply == answer;
    loop.quit();
  });
  limit.start(wait);
  socket.connectToServer(socketPath());
  if (!answered && socket.state() != QLocalSocket::UnconnectedState) loop.exec();
  socket.abort();
  return answered;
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
