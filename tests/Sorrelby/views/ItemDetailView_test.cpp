// The item detail sheet over the demonstration state: the editor and each question
// form, in French and English, light and dark, without a QML warning; an error set
// before the sheet opened shows under a question's header; the share form's ready view
// with backup on. With SORRELBY_VIEW_GRABS set to a folder, the sheets are saved there
// ("detail-<content>-<language>-<appearance>.png").

#include <QQuickItem>
#include <QQuickWindow>
#include <QTest>

#include <cstdlib>
#include <string>
#include <tuple>

#include "Sorrelby/detail/DetailSheet.h"
#include "Sorrelby/model/AppModel.h"
#include "Sorrelby/views/detail/ItemDetailModel.h"
#include "tests/Sorrelby/views/ViewGrabs.h"
#include "tests/Sorrelby/views/ViewsFixture.h"

namespace sorrelby {
namespace item_detail_view_test {

using ItemDetailViewTest = ViewsTest;

constexpr const char* sheetText = R"(
import QtQuick
import Sorrelby
SheetFrame {
    id: sheet
    property string thing
    readonly property alias view: view
    sheetWidth: view.implicitWidth
    padding: 0
    ItemDetailView { id: view; trackerId: sheet.thing; onDismiss: sheet.close() }
}
)";

void saveGrab(ViewsFixture& views, const std::string& name) { saveViewGrab(views, "detail-" + name); }

TEST_F(ItemDetailViewTest, TheEditorAndEachQuestionInEachLanguageAndLook) {
  const std::vector<std::tuple<std::string, std::optional<AppModel::ThingQuestion>, ItemDetailModel::Content>>
      contents = {
          {"editor", std::nullopt, ItemDetailModel::Editor},
          {"book", AppModel::ThingQuestion::book, ItemDetailModel::Book},
          {"chooseDay", AppModel::ThingQuestion::chooseDay, ItemDetailModel::ChooseDay},
          {"alreadyDone", AppModel::ThingQuestion::alreadyDone, ItemDetailModel::AlreadyDone},
          {"presumedDone", AppModel::ThingQuestion::presumedDone, ItemDetailModel::PresumedDone},
          {"share", AppModel::ThingQuestion::share, ItemDetailModel::Share},
      };
  for (const std::string appearance : {"light", "dark"}) {
    for (const std::string language : {"fr", "en"}) {
      SCOPED_TRACE(language + " " + appearance);
      ViewsFixture views({"-appearance", appearance});
      views.setLanguage(language);
      for (const auto& [name, question, kind] : contents) {
        SCOPED_TRACE(name);
        views.model().setSelectedTrackerId("demo-eyes");
        views.detailSheet().setQuestion(question);
        QObject* sheet = views.loadText(sheetText, {{"thing", "demo-eyes"}}, 760, 860);
        ASSERT_NE(sheet, nullptr);
        auto* view = sheet->property("view").value<QQuickItem*>();
        ASSERT_NE(view, nullptr);
        EXPECT_EQ(view->property("layout").value<ItemDetailLayout>().kind, kind);
        saveGrab(views, name + "-" + language + "-" + appearance);
      }
    }
  }
}

TEST_F(ItemDetailViewTest, AnErrorSetBeforeOpeningShowsUnderTheHeaderUntilClosed) {
  ViewsFixture views;
  views.model().setSelectedTrackerId("demo-eyes");
  views.detailSheet().setQuestion(AppModel::ThingQuestion::book);
  views.model().setErrorMessage("Refused.");
  QObject* sheet = views.loadText(sheetText, {{"thing", "demo-eyes"}}, 760, 860);
  ASSERT_NE(sheet, nullptr);
  auto* line = sheet->findChild<QQuickItem*>("errorLine");
  ASSERT_NE(line, nullptr);
  EXPECT_TRUE(line->isVisible());
  EXPECT_EQ(line->property("text").toString(), "Refused.");
  QMetaObject::invokeMethod(sheet->property("view").value<QQuickItem*>(), "close");
  EXPECT_EQ(views.model().errorMessage(), std::nullopt);
  // A thing the listing does not hold: no content.
  QObject* empty = views.loadText(sheetText, {{"thing", "no-such-thing"}}, 760, 860);
  EXPECT_EQ(empty->property("view").value<QQuickItem*>()->implicitHeight(), 0);
}

}  // namespace
}  // namespace sorrelby
