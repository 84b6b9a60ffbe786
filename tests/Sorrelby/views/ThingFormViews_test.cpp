// The thing form as drawn over its state and the model on fakes with the demonstration
// book: each arrangement loads without a warning and shows what its state decides;
// keys, the compact edit stack's pages, and the day fields' bounds. With
// SORRELBY_VIEW_GRABS set to a folder, the forms are saved there as pictures
// ("form-<name>-<language>-<appearance>.png") for people to look at.

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Sorrelby/formatting/Localized.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/views/editor/ThingForms.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/Sorrelby/views/ViewWaits.h"

namespace sorrelby {
namespace thing_form_views_test {

using ThingFormViewTest = ViewsTest;

QString plain(const char* key) { return QString::fromStdString(localizedString(key)); }

// The demonstration dentist of the book, and the catalogue's dental check-up.
constexpr const char* demoDentist = "demo-dentist";
constexpr const char* dentistEntry = "dentist";

class FormWorld {
 public:
  explicit FormWorld(const std::string& language = "fr", std::vector<std::string> arguments = {})
      : views(std::move(arguments)) {
    views.setLanguage(language);
  }

  AppModel& model() { return views.model(); }

  // A new thing: the catalogue's suggestion `entryId`, else an own thing titled `title`.
  ThingFormState::Given newThing(bool compact, const std::string& entryId = {}, const std::string& title = {}) {
    ThingForm::NewOrigin origin;
    if (!entryId.empty()) origin.templateValue = TrackerTemplate::suggesting(*model().catalogEntry(entryId));
    origin.initialTitle = title;
    ThingFormState::Given given;
    given.origin = std::move(origin);
    given.isCompact = compact;
    return given;
  }
  ThingFormState::Given existing(bool compact, const std::string& trackerId = demoDentist) {
    ThingFormState::Given given;
    given.origin = model().entry(trackerId)->tracker;
    given.isCompact = compact;
    return given;
  }

  // Shows the form over a state made from `given`.
  QObject* show(ThingFormState::Given given, int width = 620, int height = 760) {
    form = std::make_unique<ThingFormState>(model(), views.services().clock(), std::move(given));
    QObject::connect(form.get(), &ThingFormState::done, [this] { ++dones; });
    QObject::connect(form.get(), &ThingFormState::back, [this] { ++backs; });
    view = views.loadText("import QtQuick\nimport Sorrelby\nThingForm { x: 20; y: 20;"
                          " width: parent ? parent.width - 40 : 0; height: parent ? parent.height - 40 : 0 }\n",
                          {{"form", QVariant::fromValue<QObject*>(form.get())}}, width, height);
    // Loaded: the window active (the focus the form gives) and the form drawn.
    if (view) {
      EXPECT_TRUE(waitUntil([this] { return views.window()->isActive(); }));
      EXPECT_TRUE(waitForNextFrame(views.window()));
    }
    return view;
  }

  QQuickItem* item(const QString& name) { return findItem(views.window()->contentItem(), name); }
  bool shown(const QString& name) {
    QQuickItem* found = item(name);
    return found && found->isVisible();
  }
  QString text(const QString& name) {
    QQuickItem* found = item(name);
    return found ? found->property("text").toString() : QString();
  }
  void click(const QString& name) {
    QQuickItem* found = item(name);
    ASSERT_NE(found, nullptr) << name.toStdString();
    ASSERT_TRUE(QMetaObject::invokeMethod(found, "clicked"));
  }
  void key(int key) { QTest::keyClick(views.window(), static_cast<Qt::Key>(key)); }
  void type(const std::string& text) {
    for (const char c : text) QTest::keyClick(views.window(), c);
  }

  void saveGrab(const std::string& name, const std::string& language, const std::string& appearance) {
    const char* folder = std::getenv("SORRELBY_VIEW_GRABS");
    if (!folder) return;
    EXPECT_TRUE(waitUntilSettled(views.window()));
    views.grab().save(QString::fromStdString(std::string(folder) + "/form-" + name + "-" + language + "-" +
                                             appearance + ".png"));
  }

  // Before the views: it outlives the form drawn over it.
  std::unique_ptr<ThingFormState> form;
  ViewsFixture views;
  QObject* view = nullptr;
  int dones = 0;
  int backs = 0;
};

TEST_F(ThingFormViewTest, EachArrangementLoadsAndShowsWhatItsStateDecides) {
  enum class Kind { ownWizard, suggestionWizard, assistedWizard, regularNew, regularExisting, compactEdit };
  struct Case {
    const char* name;
    Kind kind;
    const char* arrangement;
  };
  const Case cases[] = {
      {"wizard-own", Kind::ownWizard, "wizardPage"},
      {"wizard-suggestion", Kind::suggestionWizard, "wizardPage"},
      {"wizard-assisted", Kind::assistedWizard, "wizardPage"},
      {"regular-new", Kind::regularNew, "editPage"},
      {"regular-existing", Kind::regularExisting, "editPage"},
      {"compact-edit", Kind::compactEdit, "compactEditStack"},
  };
  for (const char* language : {"fr", "en"}) {
    for (const char* appearance : {"light", "dark"}) {
      for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.name) + " " + language + " " + appearance);
        FormWorld world(language, {"-appearance", appearance});
        ThingFormState::Given given;
        switch (c.kind) {
          case Kind::ownWizard: given = world.newThing(true, {}, "Vétérinaire"); break;
          case Kind::suggestionWizard: given = world.newThing(true, dentistEntry); break;
          case Kind::assistedWizard: {
            given = world.newThing(true, {}, "dentiste tous les ans");
            ProposedAnswers proposed;
            proposed.title = "Dentiste";
            proposed.category = "health";
            proposed.every = DateDuration(1, 0, 0, 0);
            proposed.suggestionId = dentistEntry;
            proposed.unsure = std::vector<std::string>{"title", "category"};
            given.proposed = proposed;
            given.offer = ThingForm::Offer{world.model().catalogEntry(dentistEntry)->title, [] {}};
            break;
          }
          case Kind::regularNew: given = world.newThing(false, {}, "Vétérinaire"); break;
          case Kind::regularExisting: given = world.existing(false); break;
          case Kind::compactEdit: given = world.existing(true); break;
        }
        ASSERT_NE(world.show(std::move(given)), nullptr);
        EXPECT_TRUE(world.shown(c.arrangement));
        EXPECT_TRUE(world.shown("formHeading") || c.kind == Kind::compactEdit);
        switch (c.kind) {
          case Kind::ownWizard:
            EXPECT_EQ(world.text("stepCounter"), QString::fromStdString(world.form->stepCounter()));
            EXPECT_EQ(world.text("titleField"), "Vétérinaire");
            EXPECT_TRUE(world.item("titleField")->hasActiveFocus());
            EXPECT_FALSE(world.shown("assistBlock"));
            break;
          case Kind::suggestionWizard:
            // A suggestion is not asked for its title: the first page asks for whom.
            EXPECT_EQ(world.form->pageStep(), ThingFormState::Who);
            EXPECT_EQ(world.item("titleField"), nullptr);
            EXPECT_TRUE(world.shown("suggestionNote"));
            break;
          case Kind::assistedWizard:
            EXPECT_TRUE(world.shown("assistBlock"));
            EXPECT_TRUE(world.shown("takeOffer"));
            EXPECT_FALSE(world.shown("ownInstead"));
            EXPECT_TRUE(world.shown("kindGuessBadge"));
            // The guessed title's question carries the inline mark (a styled text, Text.StyledText).
            EXPECT_EQ(world.item("question-what")->property("textFormat").toInt(), 4);
            break;
          case Kind::regularNew:
            EXPECT_TRUE(world.shown("backButton"));
            EXPECT_FALSE(world.shown("deleteButton"));
            EXPECT_TRUE(world.shown("forWhomMenu"));
            EXPECT_EQ(world.text("saveButton"), plain("add.save"));
            break;
          case Kind::regularExisting:
            EXPECT_FALSE(world.shown("backButton"));
            EXPECT_TRUE(world.shown("deleteButton"));
            EXPECT_TRUE(world.shown("shareButton"));
            EXPECT_EQ(world.text("saveButton"), plain("edit.save"));
            EXPECT_EQ(world.text("titleField"), world.text("titleField").trimmed());
            break;
          case Kind::compactEdit:
            EXPECT_TRUE(world.shown("row-who"));
            EXPECT_TRUE(world.shown("row-note"));
            EXPECT_TRUE(world.shown("editHeader"));
            world.form->pushStep(ThingFormState::Who);
            EXPECT_TRUE(waitUntil([&] { return world.shown("stepPage-who"); }));
            EXPECT_TRUE(world.shown("forWhomRadios"));
            break;
        }
        world.saveGrab(c.name, language, appearance);
      }
    }
  }
}

TEST_F(ThingFormViewTest, ACompactEditPageKeepsItsEditsOnceWhicheverWayItCloses) {
  const auto modeOf = [](FormWorld& world) { return world.model().entry(demoDentist)->tracker.rule.mode; };
  {
    // A radio choice closes the page and saves; closing the form afterwards saves nothing more.
    FormWorld world;
    ASSERT_NE(world.show(world.existing(true)), nullptr);
    ASSERT_EQ(modeOf(world), Mode::appointment);
    world.click("row-appointment");
    ASSERT_TRUE(waitUntil([&] { return world.shown("stepPage-appointment"); }));
    const auto before = world.model().stateRevision();
    world.click("radio-1");
    ASSERT_TRUE(waitUntil([&] { return !world.shown("stepPage-appointment"); }));
    EXPECT_TRUE(world.form->path().empty());
    EXPECT_EQ(modeOf(world), Mode::task);
    const auto saved = world.model().stateRevision();
    EXPECT_GT(saved, before);
    EXPECT_EQ(world.model().toastText(), QString::fromStdString(localizedFormat("edit.saved", {world.form->title()})));
    world.click("closeButton");
    EXPECT_EQ(world.dones, 1);
    EXPECT_EQ(world.model().stateRevision(), saved);
  }
  {
    // Closing the form with a page open keeps that page's edits.
    FormWorld world;
    ASSERT_NE(world.show(world.existing(true)), nullptr);
    world.form->pushStep(ThingFormState::Appointment);
    ASSERT_TRUE(waitUntil([&] { return world.shown("stepPage-appointment"); }));
    world.form->choose(ThingFormState::ModeOptions, 1, false);
    EXPECT_EQ(modeOf(world), Mode::appointment);
    world.click("closeButton");
    EXPECT_EQ(world.dones, 1);
    EXPECT_EQ(modeOf(world), Mode::task);
  }
}

TEST_F(ThingFormViewTest, DeletingAsksFirst) {
  FormWorld world;
  ASSERT_NE(world.show(world.existing(false)), nullptr);
  world.click("deleteButton");
  QObject* alert = world.view->findChild<QObject*>("deleteConfirmation");
  ASSERT_NE(alert, nullptr);
  ASSERT_TRUE(waitUntil([&] { return alert->property("opened").toBool(); }));
  EXPECT_TRUE(world.model().entry(demoDentist).has_value());
  world.saveGrab("delete-confirmation", "fr", "light");
  world.key(Qt::Key_Escape);
  ASSERT_TRUE(waitUntil([&] { return !alert->property("visible").toBool(); }));
  EXPECT_FALSE(world.form->confirmsDelete());
  EXPECT_TRUE(world.model().entry(demoDentist).has_value());
  EXPECT_EQ(world.dones, 0);
}

}  // namespace
}  // namespace sorrelby
