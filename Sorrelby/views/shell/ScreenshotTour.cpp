#include "Sorrelby/views/shell/ScreenshotTour.h"

#include <QDir>
#include <QGuiApplication>
#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QStringList>
#include <QTimer>

#include <cstdio>
#include <cstdlib>
#include <functional>

#include "Sorrelby/detail/ChooseDayState.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/resources/CountryData.h"
#include "Sorrelby/views/contacts/ContactSheetRequestsTypes.h"
#include "Sorrelby/views/news/NewsReaderTypes.h"
#include "platform/defaults/UserDefaults.h"

namespace sorrelby {

namespace {

void showScreen(ScreenshotTour::Context& context, AppModel::Screen screen) {
  if (context.model != nullptr) context.model->setScreen(screen);
}

// ---- Choose-a-day form ----

QQuickItem* namedItem(QQuickItem* item, const QString& name) {
  if (item == nullptr || item->objectName() == name) return item;
  for (QQuickItem* child : item->childItems()) {
    if (QQuickItem* found = namedItem(child, name)) return found;
  }
  return nullptr;
}

ChooseDayState* openChooseDayForm(ScreenshotTour::Context& context) {
  QQuickItem* form = namedItem(context.window.contentItem(), QStringLiteral("chooseDayForm"));
  return form != nullptr ? form->property("dayState").value<ChooseDayState*>() : nullptr;
}

// The booked thing's form on its appointment's day, whose hours are taken in part.
void showAppointmentDay(ScreenshotTour::Context& context) {
  if (ChooseDayState* state = openChooseDayForm(context)) {
    if (const auto day = state->entry().cycle.appointmentDate) state->setChosenDay(*day);
  }
}

// The form picks its shown day's last free hour: its question shows over it.
void pickLastFreeHour(ScreenshotTour::Context& context) {
  ChooseDayState* state = openChooseDayForm(context);
  if (state == nullptr) return;
  const auto free = state->freeHours(state->shownDay());
  if (!free.empty()) state->pick(WallTime{*free.rbegin() * 60});
}

// ---- Agenda modes ----

void showMode(ScreenshotTour::Context& context, AppModel::AgendaMode mode) {
  if (context.model != nullptr) context.model->setAgendaMode(mode);
}

// ---- Item detail sheet ----
// Opens the thing to book's sheet on the question (none: the editor), as a view opens it.
void openDetail(ScreenshotTour::Context& context, std::optional<AppModel::ThingQuestion> question) {
  if (context.model == nullptr) return;
  context.model->setSelectedTrackerId(std::nullopt);
  context.model->setSelectedTrackerId("demo-eyes");
  context.model->askThingQuestion(question);
}

// ---- The root view's sheets ----

// One sheet of the main window, the ones before gone.
void showSheet(ScreenshotTour::Context& context, const std::function<void(AppModel&)>& ask) {
  AppModel* model = context.model;
  if (model == nullptr) return;
  model->askThingQuestion(std::nullopt);
  model->setSelectedTrackerId(std::nullopt);
  model->setAdding(false);
  model->setEventSheet(std::nullopt);
  if (NewsReader* reader = sharedNewsReader()) reader->setOpenedArticleId(std::nullopt);
  if (ContactSheetRequests* contactSheets = sharedContactSheetRequests()) {
    contactSheets->setContactSheet(std::nullopt);
    contactSheets->setGroupSheet(std::nullopt);
  }
  ask(*model);
}

// ---- The settings window ----

QQuickWindow* namedWindow(const QString& name) {
  for (QWindow* window : QGuiApplication::topLevelWindows()) {
    if (window->objectName() == name && window->isVisible()) return qobject_cast<QQuickWindow*>(window);
  }
  return nullptr;
}

void showSettings(ScreenshotTour::Context& context, AppModel::SettingsTab tab) {
  if (context.model != nullptr) context.model->openSettings(tab);
}

}  // namespace

std::vector<ScreenshotTour::Stop> ScreenshotTour::stops() {
  return {
      {"main", [](Context&) {}},
      // The four screens of the sidebar.
      {"screen-todo", [](Context& context) { showScreen(context, AppModel::Screen::todo); }},
      // ---- To-do list: its first thing chosen, then a search that finds nothing ----
      {"todo-chosen",
       [](Context& context) {
         if (context.model == nullptr) return;
         const auto& now = context.model->listing().lists.todo.now;
         if (!now.empty()) context.model->setChosenTrackerId(std::string(now.front()));
       }},
      {"todo-none",
       [](Context& context) {
         if (context.model == nullptr) return;
         context.model->setChosenTrackerId(std::nullopt);
         context.model->setSearchText(QStringLiteral("zzzz"));
       }},
      {"screen-contacts", [](Context& context) { showScreen(context, AppModel::Screen::contacts); }},
      {"screen-news", [](Context& context) { showScreen(context, AppModel::Screen::news); }},
      {"screen-agenda", [](Context& context) { showScreen(context, AppModel::Screen::agenda); }},
      // ---- Choose-a-day form: a booked thing on its appointment's day, then the move it asks ----
      {"chooseday",
       [](Context& context) {
         if (context.model == nullptr) return;
         context.model->setSelectedTrackerId("demo-boiler");
         context.model->askThingQuestion(AppModel::ThingQuestion::chooseDay);
         QTimer::singleShot(ScreenshotTour::settleMilliseconds / 2, &context.window,
                            [&window = context.window, model = QPointer<AppModel>(context.model)] {
                              Context later{window, model.data()};
                              showAppointmentDay(later);
                            });
       }},
      {"chooseday-confirmation", pickLastFreeHour},
      // The agenda's four modes, its folded lane.
      {"agenda-day",
       [](Context& context) {
         showSheet(context, [](AppModel&) {});
         showMode(context, AppModel::AgendaMode::day);
       }},
      {"agenda-month", [](Context& context) { showMode(context, AppModel::AgendaMode::month); }},
      {"agenda-year", [](Context& context) { showMode(context, AppModel::AgendaMode::year); }},
      {"agenda-week", [](Context& context) { showMode(context, AppModel::AgendaMode::week); }},
      {"agenda-folded",
       [](Context& context) {
         if (context.model != nullptr) context.model->setFloatingLaneFolded(!context.model->isFloatingLaneFolded());
       }},
      {"agenda-unfolded",
       [](Context& context) {
         if (context.model != nullptr) context.model->setFloatingLaneFolded(!context.model->isFloatingLaneFolded());
       }},
      // ---- Item detail sheet: the editor, then each question form of a thing to book ----
      {"detail-editor", [](Context& context) { openDetail(context, std::nullopt); }},
      {"detail-book", [](Context& context) { openDetail(context, AppModel::ThingQuestion::book); }},
      {"detail-alreadyDone", [](Context& context) { openDetail(context, AppModel::ThingQuestion::alreadyDone); }},
      {"detail-presumedDone", [](Context& context) { openDetail(context, AppModel::ThingQuestion::presumedDone); }},
      {"detail-share", [](Context& context) { openDetail(context, AppModel::ThingQuestion::share); }},
      // ---- The root view's sheets ----
      {"sheet-adding", [](Context& context) { showSheet(context, [](AppModel& model) { model.setAdding(true); }); }},
      {"sheet-event", [](Context& context) { showSheet(context, [](AppModel& model) { model.startNewEvent(); }); }},
      {"sheet-article",
       [](Context& context) {
         showSheet(context, [](AppModel& model) {
           NewsReader* reader = sharedNewsReader();
           if (reader != nullptr && !model.content().news.empty()) {
             reader->setOpenedArticleId(model.content().news.front().id);
           }
         });
       }},
      {"sheet-contact",
       [](Context& context) {
         showSheet(context, [](AppModel&) {
           if (ContactSheetRequests* contactSheets = sharedContactSheetRequests()) {
             contactSheets->setContactSheet(ContactSheet::newContact());
           }
         });
       }},
      {"sheet-group",
       [](Context& context) {
         showSheet(context, [](AppModel&) {
           if (ContactSheetRequests* contactSheets = sharedContactSheetRequests()) {
             contactSheets->setGroupSheet(GroupSheet::newGroup());
           }
         });
       }},
      {"sheet-none", [](Context& context) { showSheet(context, [](AppModel&) {}); }},
      // ---- The settings window, tab by tab, then closed ----
      {"settings-general", [](Context& context) { showSettings(context, AppModel::SettingsTab::general); }, "settingsWindow"},
      {"settings-agenda", [](Context& context) { showSettings(context, AppModel::SettingsTab::agenda); }, "settingsWindow"},
      {"settings-calendars", [](Context& context) { showSettings(context, AppModel::SettingsTab::calendars); }, "settingsWindow"},
      {"settings-profile", [](Context& context) { showSettings(context, AppModel::SettingsTab::profile); }, "settingsWindow"},
      {"settings-reminders", [](Context& context) { showSettings(context, AppModel::SettingsTab::reminders); }, "settingsWindow"},
      {"settings-backup", [](Context& context) { showSettings(context, AppModel::SettingsTab::backup); }, "settingsWindow"},
      {"settings-closed",
       [](Context&) {
         if (QQuickWindow* settings = namedWindow(QStringLiteral("settingsWindow"))) settings->close();
       }},
  };
}

QQuickWindow* ScreenshotTour::shownWindow(const Stop& stop, QQuickWindow& main) {
  if (stop.window.isEmpty()) return &main;
  QQuickWindow* named = namedWindow(stop.window);
  return named != nullptr ? named : &main;
}

std::optional<QString> ScreenshotTour::folderFrom(const UserDefaults& defaults) {
  const auto folder = defaults.string(argumentKey);
  if (!folder || folder->empty()) return std::nullopt;
  return QString::fromStdString(*folder);
}

ScreenshotTour::ScreenshotTour(QQuickWindow& window, QString folder, bool dark, std::vector<Stop> stops,
                               AppModel* model, QObject* parent)
    : QObject(parent),
      window_(&window),
      model_(model),
      folder_(std::move(folder)),
      suffix_(dark ? "-dark.png" : "-light.png"),
      stops_(std::move(stops)) {}

std::optional<QSize> ScreenshotTour::sizeFrom(const char* text) {
  if (text == nullptr) return std::nullopt;
  const QStringList parts = QString::fromLatin1(text).split(QLatin1Char('x'));
  if (parts.size() != 2) return std::nullopt;
  bool wide = false;
  bool high = false;
  const int width = parts[0].toInt(&wide);
  const int height = parts[1].toInt(&high);
  if (!wide || !high || width <= 0 || height <= 0) return std::nullopt;
  return QSize(width, height);
}

void ScreenshotTour::start() {
  if (const auto size = sizeFrom(std::getenv(sizeVariable))) window_->resize(*size);
  if (!QDir().mkpath(folder_)) {
    std::fprintf(stderr, "screenshot tour: cannot make the folder %s\n", qPrintable(folder_));
    emit finished(false);
    return;
  }
  QTimer::singleShot(settleMilliseconds, this, &ScreenshotTour::next);
}

void ScreenshotTour::next() {
  if (!window_) {
    emit finished(false);
    return;
  }
  // The window as the previous step left it, once it has settled.
  if (position_ > 0) {
    const Stop& shown = stops_[position_ - 1];
    const QString file = QDir(folder_).filePath(shown.name + suffix_);
    QImage picture = shownWindow(shown, *window_)->grabWindow();
    if (!picture.isNull() && picture != settling_ && settled_ < settleLimitMilliseconds) {
      settling_ = std::move(picture);
      settled_ += recheckMilliseconds;
      QTimer::singleShot(recheckMilliseconds, this, &ScreenshotTour::next);
      return;
    }
    settling_ = QImage();
    settled_ = 0;
    if (picture.isNull() || !picture.save(file)) {
      std::fprintf(stderr, "screenshot tour: %s not saved\n", qPrintable(file));
      saved_ = false;
    } else {
      std::printf("%s\n", qPrintable(file));
    }
  }
  if (position_ == stops_.size()) {
    emit finished(saved_);
    return;
  }
  Context context{*window_, model_.data()};
  stops_[position_++].step(context);
  QTimer::singleShot(settleMilliseconds, this, &ScreenshotTour::next);
}

}  // namespace sorrelby
