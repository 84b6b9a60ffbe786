// The pile's cards offscreen over the demonstration state: every thing's full and
// compact card in each view of the pile, on a time grid and off it, and the done list,
// without a warning; the lines they show; titles whole beside or above the buttons, and
// long titles kept inside their row.

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <utility>

#include <QImage>
#include <QQuickItem>
#include <QQuickWindow>
#include <QSignalSpy>

#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/views/pile/Pile.h"
#include "Sorrelby/views/pile/PileCardModel.h"
#include "tests/Sorrelby/views/ViewsFixture.h"
#include "tests/Sorrelby/views/ViewWaits.h"

namespace sorrelby {
namespace pile_cards_test {

using PileCardsTest = ViewsTest;

QStringList listedIds(AppModel& model) {
  QStringList ids;
  for (const AppModel::Entry& entry : model.listing().entries) ids << QString::fromStdString(entry.tracker.id);
  return ids;
}

void saveShot(ViewsFixture& views, const QString& name) {
  if (const QByteArray folder = qgetenv("SORRELBY_SHOTS"); !folder.isEmpty()) {
    views.grab().save(QString::fromUtf8(folder) + "/" + name + ".png");
  }
}

constexpr const char* cardsQml = R"(
import QtQuick
import Sorrelby
Flickable {
    property var ids: []
    width: 760
    height: 900
    contentHeight: columns.height
    Row {
        id: columns
        spacing: 16
        Column {
            spacing: 12
            Repeater {
                model: ids
                PileCard { required property string modelData; trackerId: modelData; width: 380 }
            }
        }
        Column {
            spacing: 8
            Repeater {
                model: ids
                CompactCard { required property string modelData; trackerId: modelData; width: 340 }
            }
        }
    }
}
)";

TEST_F(PileCardsTest, EveryDemonstrationThingInEveryView) {
  for (const char* language : {"fr", "en"}) {
    SCOPED_TRACE(language);
    ViewsFixture views;
    views.setLanguage(language);
    AppModel& model = views.model();
    const QStringList ids = listedIds(model);
    ASSERT_GT(ids.size(), 5);
    for (const char* mode : {"week", "month"}) {
      model.setAgendaMode(*agendaModeFromRawText(mode));
      for (const char* view : {"toPlace", "planned", "estimated", "done"}) {
        SCOPED_TRACE(std::string(mode) + " " + view);
        model.setPanelView(*panelViewFromRawText(view));
        QObject* cards = views.loadText(cardsQml, {{"ids", ids}}, 760, 900);
        ASSERT_NE(cards, nullptr);
        saveShot(views, QString("pile-cards-%1-%2-%3").arg(language, mode, view));
      }
    }
  }
}

// At the pile's width a title's long word ("Ophtalmologiste") puts the share and edit
// buttons under the title rather than being cut beside them, and the card's reckoning of
// the room beside the buttons is the room the title gets ("Renouveler le passeport de
// Léa" was once cut to "Renouve…").
TEST_F(PileCardsTest, NoTitleIsCutBesideTheButtons) {
  ViewsFixture views;
  for (const QString& id : listedIds(views.model())) {
    SCOPED_TRACE(id.toStdString());
    auto* card = qobject_cast<QQuickItem*>(
        views.loadText("import QtQuick\nimport Sorrelby\nPileCard { width: 300 }", {{"trackerId", id}}, 300, 700));
    ASSERT_NE(card, nullptr);
    QQuickItem* title = findItem(card, "cardTitle");
    ASSERT_NE(title, nullptr);
    const QString text = title->property("text").toString();
    EXPECT_FALSE(text.contains(QChar(0x2026))) << text.toStdString();
    EXPECT_FALSE(title->property("truncated").toBool()) << text.toStdString();
    if (!card->property("stacksHeader").toBool()) {
      QQuickItem* column = findItem(card, "titleColumn");
      ASSERT_NE(column, nullptr);
      // Once the header's layout has run.
      const auto matches = [&] {
        return std::abs(column->width() - card->property("titleRoomBeside").toDouble()) < 0.5;
      };
      EXPECT_TRUE(waitUntil(matches)) << text.toStdString() << ": " << column->width() << " against "
                                      << card->property("titleRoomBeside").toDouble();
    }
  }
}

// A title longer than its row gives way and keeps inside it: one line ending in an
// ellipsis on a compact card, then the once mark (an inline picture is drawn past an
// elided line's end); whole words over several lines in the to-do list, mark inline.
TEST_F(PileCardsTest, LongTitlesGiveWayInsideTheirRow) {
  ViewsFixture views;
  views.setLanguage("en");
  for (const bool once : {false, true}) {
    SCOPED_TRACE(once ? "once" : "every two months");
    NewTracker thing;
    thing.title = "Take the winter coats and the old boots to the cobbler on the market square";
    thing.category = "home";
    thing.rule.schedule = once ? Schedule::once() : Schedule::interval(DateDuration::ofMonths(2));
    const QString id = QString::fromStdString(views.model().addThing(thing));
    const auto titleOf = [&](QQuickItem* root) {
      QQuickItem* found = nullptr;
      const std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
        if (QString(item->metaObject()->className()).startsWith("ThingTitle")) found = item;
        for (QQuickItem* child : item->childItems()) find(child);
      };
      find(root);
      return found;
    };
    const auto rightEdge = [](QQuickItem* item, QQuickItem* root) { return item->mapToItem(root, QPointF(item->width(), 0)).x(); };

    auto* card = qobject_cast<QQuickItem*>(
        views.loadText("import QtQuick\nimport Sorrelby\nCompactCard { width: 300 }", {{"trackerId", id}}, 300, 200));
    ASSERT_NE(card, nullptr);
    QQuickItem* title = titleOf(card);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(waitUntil([&] { return title->property("truncated").toBool(); }));
    EXPECT_EQ(title->property("lineCount").toInt(), 1);
    EXPECT_LE(rightEdge(title, card), card->width() - 30);
    if (once) {
      // The mark follows the ellipsis, before the chevron, not past the title's end.
      QQuickItem* mark = nullptr;
      for (QQuickItem* child : title->childItems()) {
        if (child->isVisible() && child->inherits("QQuickImage")) mark = child;
      }
      ASSERT_NE(mark, nullptr);
      EXPECT_GT(mark->x(), title->property("contentWidth").toDouble());
      EXPECT_LE(rightEdge(mark, card), rightEdge(title, card) + 0.5);
    }

    auto* line = qobject_cast<QQuickItem*>(views.loadText(
        "import QtQuick\nimport Sorrelby\nThingLine { width: 300; symbol: \"house.fill\" }", {{"trackerId", id}}, 300, 300));
    ASSERT_NE(line, nullptr);
    title = titleOf(line);
    ASSERT_NE(title, nullptr);
    EXPECT_TRUE(waitUntil([&] { return title->property("lineCount").toInt() > 1; }));
    EXPECT_FALSE(title->property("truncated").toBool());
    EXPECT_LE(rightEdge(title, line), line->width() + 0.5);
    EXPECT_GE(line->implicitHeight(), title->height());
  }
}

TEST_F(PileCardsTest, CardsTellTheirLines) {
  ViewsFixture views;
  views.setLanguage("en");
  AppModel& model = views.model();
  Pile pile;
  int withTarget = 0, withCall = 0, withStatus = 0;
  for (const QString& id : listedIds(model)) {
    const PileCardRow card = pile.card(id, false);
    ASSERT_TRUE(card.listed);
    const bool target = !card.target.isEmpty();
    withTarget += target;
    withCall += !card.call.isEmpty();
    withStatus += !card.status.isEmpty();
    // A card shows either the status line or the target line, never both.
    EXPECT_NE(target, !card.status.isEmpty()) << id.toStdString();
    // On the week's time grid, a thing that can be dragged says so.
    EXPECT_EQ(card.dragLabel.isEmpty(), !Engine::offers(model.entry(id.toStdString())->cycle,
                                                                       model.entry(id.toStdString())->tracker.rule)
                                                          .weekDrop.has_value());
  }
  EXPECT_GT(withTarget, 0);
  EXPECT_GT(withCall, 0);
  EXPECT_GT(withStatus, 0);
  EXPECT_FALSE(pile.card("no-such-thing", false).listed);

  // A button names its action by a CardAction; a number that names none runs nothing.
  QString chooser;
  for (const QString& id : listedIds(model)) {
    for (const QVariant& button : pile.cardActions(id, false)) {
      if (button.value<CardActionRow>().kind == Pile::CardAction::ChooseDay) chooser = id;
    }
  }
  ASSERT_FALSE(chooser.isEmpty());
  model.setSelectedTrackerId(std::nullopt);
  for (const int stray : {-1, static_cast<int>(Pile::CardAction::SkipCycle) + 1}) pile.runCardAction(chooser, stray);
  EXPECT_FALSE(model.selectedTrackerId().has_value());
  pile.runCardAction(chooser, static_cast<int>(Pile::CardAction::ChooseDay));
  EXPECT_EQ(model.selectedTrackerId(), chooser.toStdString());
}

// The cards show what Pile gives for their thing, each line it gives on screen, and
// follow the model: a thing done from elsewhere changes the card it stays on.
TEST_F(PileCardsTest, CardsShowAndFollowTheirThing) {
  ViewsFixture views;
  views.setLanguage("en");
  AppModel& model = views.model();
  Pile pile;
  for (const QString& id : listedIds(model)) {
    SCOPED_TRACE(id.toStdString());
    QObject* card = views.loadText("import QtQuick\nimport Sorrelby\nPileCard { width: 380 }", {{"trackerId", id}}, 380, 700);
    ASSERT_NE(card, nullptr);
    const PileCardRow content = card->property("content").value<PileCardRow>();
    EXPECT_EQ(content, pile.card(id, false));
    const std::pair<const char*, QString> lines[] = {
        {"status", content.status}, {"rhythm", content.rhythm}, {"target", content.target}, {"call", content.call}};
    for (const auto& [line, text] : lines) {
      if (text.isEmpty()) continue;
      QQuickItem* shown = nullptr;
      const std::function<void(QQuickItem*)> find = [&](QQuickItem* item) {
        if (item->property("text").toString() == text && item->isVisible()) shown = item;
        for (QQuickItem* child : item->childItems()) find(child);
      };
      find(qobject_cast<QQuickItem*>(card));
      EXPECT_NE(shown, nullptr) << line;
    }
    QObject* compact = views.loadText("import QtQuick\nimport Sorrelby\nCompactCard { width: 340 }", {{"trackerId", id}}, 340, 200);
    ASSERT_NE(compact, nullptr);
    EXPECT_EQ(compact->property("fullLine").value<CompactLineRow>(), pile.compactLine(id, true, false));
    EXPECT_EQ(compact->property("shortLine").value<CompactLineRow>(), pile.compactLine(id, false, false));
  }
  const QString id = listedIds(model).front();
  QObject* card = views.loadText("import QtQuick\nimport Sorrelby\nPileCard { width: 380 }", {{"trackerId", id}}, 380, 700);
  ASSERT_NE(card, nullptr);
  const PileCardRow before = card->property("content").value<PileCardRow>();
  model.perform(Action::complete(), id.toStdString());
  ASSERT_NE(pile.card(id, false), before);
  EXPECT_TRUE(waitUntil([&] { return card->property("content").value<PileCardRow>() == pile.card(id, false); }));
}

// A switch of the agenda's mode tells the full card again, which reads whether the
// agenda is a time grid, and leaves the rest of every card as it was: the compact lines
// of the pile's rows are not worked out again for each switch.
TEST_F(PileCardsTest, ModeSwitchTellsTheFullCardAlone) {
  ViewsFixture views;
  views.setLanguage("en");
  AppModel& model = views.model();
  model.setAgendaMode(*agendaModeFromRawText("week"));
  Pile pile;
  QString draggable;
  for (const QString& id : listedIds(model)) {
    if (!pile.card(id, false).dragLabel.isEmpty()) draggable = id;
  }
  ASSERT_FALSE(draggable.isEmpty());
  PileCardModel card;
  card.setTrackerId(draggable);
  const PileCardRow onGrid = card.card();
  QSignalSpy changed(&card, &PileCardModel::changed);
  QSignalSpy cardChanged(&card, &PileCardModel::cardChanged);
  model.setAgendaMode(*agendaModeFromRawText("month"));
  ASSERT_TRUE(waitUntil([&] { return cardChanged.count() > 0; }));
  EXPECT_EQ(changed.count(), 0);
  EXPECT_NE(card.card(), onGrid);
  EXPECT_EQ(card.card(), pile.card(draggable, false));
  // Any other change of the model still tells every property, the card with them.
  model.perform(Action::complete(), draggable.toStdString());
  EXPECT_TRUE(waitUntil([&] { return changed.count() > 0; }));
  EXPECT_GE(cardChanged.count(), 2);
}

TEST_F(PileCardsTest, DoneListWithAChosenRow) {
  for (const char* language : {"fr", "en"}) {
    SCOPED_TRACE(language);
    ViewsFixture views;
    views.setLanguage(language);
    AppModel& model = views.model();
    const auto items = model.doneItems();
    ASSERT_FALSE(items.empty());
    model.chooseDoneItem(items.front());
    auto* list = qobject_cast<QQuickItem*>(views.loadText(R"(
import QtQuick
import Sorrelby
Item {
    width: 380
    height: 900
    property alias list: done
    DoneList { id: done; width: 380 }
}
)", {}, 380, 900));
    ASSERT_NE(list, nullptr);
    QObject* done = list->property("list").value<QObject*>();
    const QVariantList sections = done->property("sections").toList();
    ASSERT_FALSE(sections.empty());
    EXPECT_TRUE(sections.front().value<DoneSectionRow>().isFirst);
    EXPECT_EQ(done->property("chosenDoneItem").toString().toStdString(), items.front().id);
    saveShot(views, QString("pile-done-%1").arg(language));
  }
}

TEST_F(PileCardsTest, EmptyDoneListShowsItsNote) {
  ViewsFixture views;
  views.model().setState(GlobalState{});
  auto* list = qobject_cast<QQuickItem*>(views.loadView("DoneList", {{"width", 380}}, 380, 400));
  ASSERT_NE(list, nullptr);
  EXPECT_TRUE(list->property("sections").toList().isEmpty());
}

}  // namespace
}  // namespace sorrelby
