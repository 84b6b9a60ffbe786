// The news reader's open article and what the model's open-sheet rule reads of it.

#include "Sorrelby/news/NewsReader.h"

#include <gtest/gtest.h>

#include <QSignalSpy>

#include "Sorrelby/model/AppModel.h"
#include "tests/Sorrelby/model/ModelFixtures.h"

namespace sorrelby {
namespace news_reader_test {

TEST(NewsReader, AnOpenArticleCountsAsAnOpenSheetOfTheModel) {
  ModelWorld world;
  AppModel& model = world.start();
  NewsReader reader(model);
  QSignalSpy opened(&reader, &NewsReader::openedArticleIdChanged);
  QSignalSpy sheet(&model, &AppModel::hasOpenSheetChanged);

  reader.setOpenedArticleIdText("a1");
  EXPECT_EQ(reader.openedArticleId(), "a1");
  EXPECT_TRUE(model.isArticleOpen());
  EXPECT_TRUE(model.hasOpenSheet());
  EXPECT_EQ(opened.count(), 1);
  EXPECT_EQ(sheet.count(), 1);

  // Another article, or the same again: the model's answer stands.
  reader.setOpenedArticleId("a2");
  reader.setOpenedArticleId("a2");
  EXPECT_EQ(opened.count(), 2);
  EXPECT_EQ(sheet.count(), 1);
  EXPECT_EQ(reader.openedArticleIdText(), "a2");

  // Empty text stands for none.
  reader.setOpenedArticleIdText({});
  EXPECT_EQ(reader.openedArticleId(), std::nullopt);
  EXPECT_FALSE(model.isArticleOpen());
  EXPECT_FALSE(model.hasOpenSheet());
  EXPECT_EQ(opened.count(), 3);
  EXPECT_EQ(sheet.count(), 2);
}

TEST(NewsReader, OutlivingItsModelKeepsTheArticle) {
  ModelWorld world;
  NewsReader reader(world.start());
  world.stop();
  reader.setOpenedArticleId("a1");
  EXPECT_EQ(reader.openedArticleId(), "a1");
}

}  // namespace news_reader_test
}  // namespace sorrelby
