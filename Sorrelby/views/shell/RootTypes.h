#pragma once
// The main window's frame as QML sees it: SheetHostState, which follows the model's
// sheet fields, the news reader's article and the contact sheets asked for, names the
// one sheet to show (SheetChoice) and writes a closed sheet's field back; Brand, the
// sister product's linked texts, the about dialog's credits and the program's version;
// and Updaters, which holds the run's software-update wrapper (the object the program
// gave with provide(), null otherwise, its owner's).

#include <QObject>
#include <QString>
#include <QVariantMap>
#include <QtQml/qqml.h>

#include "Sorrelby/services/AppUpdater.h"
#include "Sorrelby/shell/SheetChoice.h"

namespace sorrelby {

class AppModel;
class NewsReader;
class ContactSheetRequests;

class SheetHostState : public QObject {
  Q_OBJECT
  QML_ELEMENT

  // The sheet to show; NoSheet for none.
  Q_PROPERTY(sorrelby::SheetHostState::Sheet sheet READ sheet NOTIFY changed)
  // The shown detail's thing and the shown article's id and title; empty otherwise.
  Q_PROPERTY(QString trackerId READ trackerId NOTIFY changed)
  Q_PROPERTY(QString articleId READ articleId NOTIFY changed)
  Q_PROPERTY(QString articleTitle READ articleTitle NOTIFY changed)

 public:
  // Which sheet shows: the cases of RootSheet, in its order.
  enum class Sheet { NoSheet, Detail, Adding, Event, Article, Contact, Group };
  Q_ENUM(Sheet)

  // Over the AppModel, NewsReader and ContactSheetRequests singletons (no model: shows
  // nothing).
  explicit SheetHostState(QObject* parent = nullptr);
  // Over this model, news reader (none: no article) and contact sheets (none: no
  // contact or group editor), which must outlive the state.
  SheetHostState(AppModel* model, NewsReader* reader, ContactSheetRequests* contactSheets,
                 QObject* parent = nullptr);

  Sheet sheet() const { return static_cast<Sheet>(choice_.sheet); }
  QString trackerId() const { return trackerId_; }
  QString articleId() const { return articleId_; }
  QString articleTitle() const { return articleTitle_; }

  // The sheet went (its content's dismiss, or the window): its field back to none,
  // false for adding. A sheet that is no longer the shown one changes nothing.
  Q_INVOKABLE void dismiss(int sheet);

 signals:
  void changed();

 private:
  void update();

  AppModel* model_;
  NewsReader* reader_;
  ContactSheetRequests* contactSheets_;
  SheetChoice choice_;
  QString trackerId_;
  QString articleId_;
  QString articleTitle_;
  bool updating_ = false;
};

class Brand : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  Q_PROPERTY(QString version READ version CONSTANT)

 public:
  using QObject::QObject;

  QString version() const;
  // The text as rich text with the first "Fennlight" linked.
  Q_INVOKABLE QString link(const QString& text) const;
  // The about dialog's credits, linked.
  Q_INVOKABLE QString credits() const;
  // Opens a link of such a text through the shell's opener.
  Q_INVOKABLE bool open(const QString& url) const;
};

class Updaters : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  // The run's updater; null when none was given.
  Q_PROPERTY(sorrelby::AppUpdater* updater READ updater CONSTANT)

 public:
  using QObject::QObject;

  AppUpdater* updater() const;
  // The program's updater, kept by its owner.
  static void provide(AppUpdater* updater);
};

}  // namespace sorrelby
