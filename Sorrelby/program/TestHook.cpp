#include "Sorrelby/program/TestHook.h"

#include <QAccessible>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QKeyEvent>
#include <QLocalSocket>
#include <QMouseEvent>
#include <QQuickItem>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <utility>
#include <vector>

#include "Sorrelby/program/ShiftedClock.h"
#include "Sorrelby/program/StartTimeline.h"
#include "Sorrelby/program/TestService.h"

// QtGui's entry for a key as the display server hands it over (the one QtTest's key
// clicks use): the window's shortcuts see the key before the focused item does.
Q_GUI_EXPORT void qt_handleKeyEvent(QWindow* window, QEvent::Type type, int key, Qt::KeyboardModifiers modifiers,
                                    const QString& text, bool autoRepeat, ushort count);

namespace sorrelby {
namespace {

const QString hookPrefix = QStringLiteral("--test-hook=");

// The name a screen reader reads for the item; items without one but with a text
// (labels and buttons whose name follows their text) read that.
QString accessibleName(QQuickItem* item) {
  if (QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item)) {
    const QString name = face->text(QAccessible::Name);
    if (!name.isEmpty()) return name;
    // Left out of what a screen reader reads (Accessible.ignored): its parent does not
    // list it, and it has no name, whatever its text.
    if (QAccessibleInterface* up = face->parent(); up != nullptr && up->indexOfChild(face) < 0) return QString();
  }
  const QVariant text = item->property("text");
  return text.typeId() == QMetaType::QString ? text.toString() : QString();
}

QString shownText(QQuickItem* item) {
  const QVariant text = item->property("text");
  if (text.typeId() == QMetaType::QString) return text.toString();
  return accessibleName(item);
}

// Shown: visible all the way up, not fully transparent, and at least partly inside the window.
bool shown(QQuickItem* item, const QQuickWindow& window) {
  if (!item->isVisible() || item->width() <= 0 || item->height() <= 0) return false;
  for (QQuickItem* up = item; up != nullptr; up = up->parentItem()) {
    if (up->opacity() <= 0.0) return false;
  }
  const QRectF box = item->mapRectToScene(QRectF(0, 0, item->width(), item->height()));
  return box.intersects(QRectF(0, 0, window.width(), window.height()));
}

void collect(QQuickItem* item, std::vector<QQuickItem*>& items) {
  items.push_back(item);
  for (QQuickItem* child : item->childItems()) collect(child, items);
}

std::vector<QQuickItem*> itemsOf(QQuickWindow& window) {
  std::vector<QQuickItem*> items;
  // Open popups and sheets are under the window's overlay, in the content item; a closed
  // one has no parent item and is not drawn.
  collect(window.contentItem(), items);
  return items;
}

// The main window, then the program's other shown windows (settings): a second window
// is drawn over the first.
std::vector<QQuickWindow*> windowsOver(QQuickWindow& main) {
  std::vector<QQuickWindow*> windows{&main};
  for (QWindow* other : QGuiApplication::topLevelWindows()) {
    auto* quick = qobject_cast<QQuickWindow*>(other);
    if (quick != nullptr && quick != &main && quick->isVisible()) windows.push_back(quick);
  }
  return windows;
}

QJsonObject failure(const QString& why) { return {{"ok", false}, {"error", why}}; }

}  // namespace

std::optional<QString> TestHook::socketFrom(const QStringList& arguments) {
  for (const QString& argument : arguments) {
    if (argument.startsWith(hookPrefix) && argument.size() > hookPrefix.size()) return argument.mid(hookPrefix.size());
  }
  return std::nullopt;
}

QStringList TestHook::withoutTestArguments(const QStringList& arguments) {
  QStringList rest;
  for (const QString& argument : arguments) {
    if (!argument.startsWith(hookPrefix) && !argument.startsWith(ShiftedClock::argumentPrefix()) &&
        !TestService::isArgument(argument))
      rest.push_back(argument);
  }
  return rest;
}

qint64 TestHook::steadyNanoseconds() {
  return std::chrono::duration_cast<std::chrono::nanoseconds>(std::chrono::steady_clock::now().time_since_epoch())
      .count();
}

void TestHook::markLoaded() {
  if (loaded_) return;
  loaded_ = steadyNanoseconds();
  if (window_) window_->update();
}

TestHook::TestHook(QQuickWindow& window, const QString& socket, std::function<void()> quit)
    : window_(&window), quit_(std::move(quit)) {
  clock_.start();
  QObject::connect(&window, &QQuickWindow::frameSwapped, this, [this] {
    if (!firstFrame_) firstFrame_ = steadyNanoseconds();
    if (loaded_ && !shown_) shown_ = steadyNanoseconds();
  });
  server_.setSocketOptions(QLocalServer::UserAccessOption);
  QObject::connect(&server_, &QLocalServer::newConnection, this, &TestHook::accept);
  if (!server_.listen(socket)) {
    std::fprintf(stderr, "sorrelby: the test hook cannot listen on %s\n", socket.toLocal8Bit().constData());
  }
}

TestHook::~TestHook() { server_.close(); }

void TestHook::accept() {
  while (QLocalSocket* connection = server_.nextPendingConnection()) {
    connection->setParent(this);
    QObject::connect(connection, &QLocalSocket::disconnected, connection, &QObject::deleteLater);
    QObject::connect(connection, &QLocalSocket::readyRead, this, [this, connection] {
      while (connection->canReadLine()) {
        const QByteArray reply = answer(connection->readLine().trimmed());
        connection->write(reply + '\n');
        connection->flush();
      }
    });
  }
}

QByteArray TestHook::answer(const QByteArray& line) {
  const QJsonObject request = QJsonDocument::fromJson(line).object();
  const QString op = request.value("op").toString();
  QQuickWindow* window = window_.data();
  QJsonObject reply{{"ok", true}};
  // Typing goes to the window clicked last while it is shown.
  if (window != nullptr && (op == "keys" || op == "key") && typedInto_ && typedInto_->isVisible()) {
    window = typedInto_.data();
  }
  if (window == nullptr) {
    reply = failure("no window");
  } else if (op == "firstFrame") {
    reply.insert("frame", firstFrame_ ? QJsonValue(static_cast<double>(*firstFrame_)) : QJsonValue());
  } else if (op == "loaded") {
    const auto moment = [](const std::optional<qint64>& ns) {
      return ns ? QJsonValue(static_cast<double>(*ns)) : QJsonValue();
    };
    reply.insert("loaded", moment(loaded_));
    reply.insert("shown", moment(shown_));
  } else if (op == "timeline") {
    const auto moment = [](const std::optional<qint64>& ns) {
      return ns ? QJsonValue(static_cast<double>(*ns)) : QJsonValue();
    };
    reply.insert("firstFrame", moment(firstFrame_));
    for (int i = 0; i < StartTimeline::momentCount; ++i) {
      const auto each = static_cast<StartTimeline::Moment>(i);
      reply.insert(StartTimeline::name(each), moment(StartTimeline::at(each)));
    }
    reply.insert("shown", moment(shown_));
  } else if (op == "window") {
    reply.insert("visible", window->isVisible());
    reply.insert("active", window->isActive());
    reply.insert("title", window->title());
  } else if (op == "hide") {
    window->hide();
  } else if (op == "names") {
    QJsonArray names;
    for (QQuickWindow* each : windowsOver(*window)) {
      for (QQuickItem* item : itemsOf(*each)) {
        const QString name = accessibleName(item);
        if (!name.isEmpty() && shown(item, *each)) names.append(name);
      }
    }
    reply.insert("names", names);
  } else if (op == "find" || op == "click") {
    const QString wanted = request.value("name").toString();
    QQuickItem* found = nullptr;
    QQuickWindow* foundIn = window;
    bool visible = false;
    bool selected = false;
    int count = 0;
    for (QQuickWindow* each : windowsOver(*window)) {
      for (QQuickItem* item : itemsOf(*each)) {
        if (accessibleName(item) != wanted) continue;
        const bool itemShown = shown(item, *each);
        if (itemShown) {
          ++count;
          const QAccessibleInterface* face = QAccessible::queryAccessibleInterface(item);
          selected = selected || (face != nullptr && (face->state().selected || face->state().checked));
        }
        // The last shown one is drawn on top (a sheet over the window, a window over another).
        if (found == nullptr || itemShown) {
          found = item;
          foundIn = each;
          visible = visible || itemShown;
        }
      }
    }
    reply.insert("found", found != nullptr);
    reply.insert("visible", visible);
    reply.insert("count", count);
    reply.insert("selected", selected);
    reply.insert("text", found != nullptr ? shownText(found) : QString());
    if (found != nullptr) {
      // Where it is drawn, and how opaque: a sheet or menu still moving in is no place to click yet.
      const QRectF box = found->mapRectToScene(QRectF(0, 0, found->width(), found->height()));
      reply.insert("box", QJsonArray{box.x(), box.y(), box.width(), box.height()});
      double opacity = 1;
      for (QQuickItem* up = found; up != nullptr; up = up->parentItem()) opacity *= up->opacity();
      reply.insert("opacity", opacity);
    }
    if (op == "click") {
      if (!visible) {
        reply = failure("no shown item named " + wanted);
      } else {
        window = foundIn;
        typedInto_ = window;
        window->requestActivate();
        const QPointF middle = found->mapToScene(QPointF(found->width() / 2, found->height() / 2));
        const QPointF global = window->mapToGlobal(middle);
        // Stamped with the time, so that only clicks asked together make a double click.
        const auto now = static_cast<quint64>(clock_.elapsed()) + 1;
        for (int click = 0; click < std::clamp(request.value("count").toInt(1), 1, 3); ++click) {
          QMouseEvent press(QEvent::MouseButtonPress, middle, global, Qt::LeftButton, Qt::LeftButton,
                            Qt::NoModifier);
          press.setTimestamp(now);
          QCoreApplication::sendEvent(window, &press);
          QMouseEvent release(QEvent::MouseButtonRelease, middle, global, Qt::LeftButton, Qt::NoButton,
                              Qt::NoModifier);
          release.setTimestamp(now);
          QCoreApplication::sendEvent(window, &release);
        }
      }
    }
  } else if (op == "keys") {
    for (const QChar character : request.value("text").toString()) {
      QKeyEvent press(QEvent::KeyPress, 0, Qt::NoModifier, QString(character));
      QCoreApplication::sendEvent(window, &press);
      QKeyEvent release(QEvent::KeyRelease, 0, Qt::NoModifier, QString(character));
      QCoreApplication::sendEvent(window, &release);
    }
  } else if (op == "key") {
    const int key = request.value("key").toInt();
    const auto modifiers = Qt::KeyboardModifiers(request.value("modifiers").toInt());
    // Through the window system's path, so that menu and window shortcuts (Ctrl+Z,
    // Ctrl+W, Escape on a dialog) take it as they take a real key.
    const QPointer<QQuickWindow> target(window);
    qt_handleKeyEvent(window, QEvent::KeyPress, key, modifiers, QString(), false, 1);
    if (target) qt_handleKeyEvent(target, QEvent::KeyRelease, key, modifiers, QString(), false, 1);
  } else if (op == "quit") {
    if (quit_) quit_();
  } else {
    reply = failure("unknown op " + op);
  }
  return QJsonDocument(reply).toJson(QJsonDocument::Compact);
}

}  // namespace sorrelby
