#pragma once
// What the split layout's QML reads from C++: the singleton SidebarState (the sidebar's
// counts over the model the views were given, made once per engine; null without a
// model) and the singleton ShellLayout (the sidebar's widths and the program's icon).
//
// The icon: "image://appicon/" (installed by Views) draws the bundle's "icons/sorrelby.svg" in its own
// colours at the size asked; without that file, the application's window icon; without
// either, nothing (a transparent square), and no warning.

#include <QImage>
#include <QObject>
#include <QQuickImageProvider>
#include <QString>
#include <QtQml/qqml.h>

#include <memory>

#include "Sorrelby/shell/SidebarState.h"

class QJSEngine;
class QQmlEngine;

namespace sorrelby {

class ResourceBundle;

// The sidebar column's widths in points.
struct SidebarWidthsRow {
  Q_GADGET
  QML_VALUE_TYPE(sidebarWidthsRow)
  Q_PROPERTY(qreal minimum MEMBER minimum)
  Q_PROPERTY(qreal ideal MEMBER ideal)
  Q_PROPERTY(qreal maximum MEMBER maximum)

 public:
  qreal minimum = 0;
  qreal ideal = 0;
  qreal maximum = 0;

  bool operator==(const SidebarWidthsRow&) const = default;
};

struct SidebarStateSingleton {
  Q_GADGET
  QML_FOREIGN(sorrelby::SidebarState)
  QML_NAMED_ELEMENT(SidebarState)
  QML_SINGLETON

 public:
  static SidebarState* create(QQmlEngine* engine, QJSEngine* js);
};

class AppIconProvider final : public QQuickImageProvider {
 public:
  static constexpr int defaultSize = 64;

  explicit AppIconProvider(std::shared_ptr<const ResourceBundle> bundle);
  QImage requestImage(const QString& id, QSize* size, const QSize& requestedSize) override;

 private:
  std::shared_ptr<const ResourceBundle> bundle_;
};

class ShellLayout final : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON
  // The program's icon for an Image's source.
  Q_PROPERTY(QString appIconSource READ appIconSource CONSTANT)

 public:
  static ShellLayout* create(QQmlEngine* engine, QJSEngine* js);

  QString appIconSource() const { return QStringLiteral("image://appicon/sorrelby"); }
  // The sidebar's widths (minimum, ideal, maximum) for the body text scaled by `scale`.
  Q_INVOKABLE sorrelby::SidebarWidthsRow sidebarWidths(double scale) const;
};

}  // namespace sorrelby
