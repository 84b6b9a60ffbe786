#include "Sorrelby/views/theme/IconProvider.h"

#include <gtest/gtest.h>

#include <QColor>
#include <QDirIterator>
#include <QFile>
#include <QImage>
#include <QQuickItem>
#include <QRegularExpression>

#include <filesystem>
#include <memory>
#include <set>
#include <string>

#include "Sorrelby/formatting/ResourceBundle.h"
#include "Sorrelby/theme/CategoryStyles.h"
#include "tests/Sorrelby/views/ViewsFixture.h"

namespace sorrelby {
namespace icons_test {

using IconsTest = ViewsTest;

const std::filesystem::path resources = std::filesystem::path(SORRELBY_SOURCE_DIR) / "resources";

// The symbol names the QML files give (name: "...", symbol: "...").
std::set<std::string> namesInQml() {
  std::set<std::string> names;
  const QRegularExpression given(R"re(\b(?:name|symbol)\s*:\s*"([A-Za-z0-9.]+)")re");
  QDirIterator files(QString(SORRELBY_SOURCE_DIR) + "/Sorrelby/views", {"*.qml"}, QDir::Files,
                     QDirIterator::Subdirectories);
  while (files.hasNext()) {
    QFile file(files.next());
    EXPECT_TRUE(file.open(QIODevice::ReadOnly)) << file.fileName().toStdString();
    const QString text = QString::fromUtf8(file.readAll());
    for (auto match = given.globalMatch(text); match.hasNext();) names.insert(match.next().captured(1).toStdString());
  }
  return names;
}

TEST_F(IconsTest, EveryNameTheProgramGivesHasItsFile) {
  std::set<std::string> names = namesInQml();
  EXPECT_TRUE(names.contains("calendar"));  // the date field's
  const CategoryStyles styles(CategoryStyles::readOriginals(FolderBundle(resources)));
  for (const std::string& id : styles.allIds()) names.insert(std::string(styles.symbolName(id)));
  names.insert(std::string(styles.symbolName("a category of the user's")));
  for (const std::string& name : names) {
    EXPECT_TRUE(std::filesystem::exists(resources / "icons" / (name + ".svg"))) << name;
  }
  EXPECT_TRUE(std::filesystem::exists(resources / "icons" / "LICENSE"));
}

TEST_F(IconsTest, DrawsAtTheAskedSizeInTheAskedColour) {
  ensureViewsTestApplication();
  IconProvider icons(std::make_shared<FolderBundle>(resources));
  QSize size;
  const QImage image = icons.requestImage("circle.fill?color=%23ff6b4a", &size, QSize(16, 16));
  ASSERT_EQ(image.size(), QSize(16, 16));
  EXPECT_EQ(size, QSize(16, 16));
  // The middle is the colour asked, the corner is transparent.
  EXPECT_EQ(image.pixelColor(8, 8), QColor("#ff6b4a"));
  EXPECT_EQ(image.pixelColor(0, 0).alpha(), 0);
  // A translucent colour keeps its opacity; another size is drawn anew.
  const QImage faint = icons.requestImage("circle.fill?color=%2380000000", &size, QSize(32, 32));
  ASSERT_EQ(faint.size(), QSize(32, 32));
  EXPECT_NEAR(faint.pixelColor(16, 16).alphaF(), 0.5, 0.02);
  EXPECT_EQ(faint.pixelColor(16, 16).red(), 0);
}

TEST_F(IconsTest, AMissingNameWarnsAndDrawsNothing) {
  ViewsFixture views;
  IconProvider icons(views.bundle());
  QSize size;
  for (const char* name : {"no.such.symbol", "../strings/fr", "icons/bell", ""}) {
    EXPECT_TRUE(icons.requestImage(name, &size, QSize(16, 16)).isNull()) << name;
    const QStringList warnings = QtWarnings::take();
    ASSERT_EQ(warnings.size(), 1) << name;
    EXPECT_TRUE(warnings.first().contains("no icon named")) << warnings.first().toStdString();
  }
  // Through QML, the warning reaches the screen's test.
  ASSERT_NE(views.loadView("Symbol", {{"name", "no.such.symbol"}}), nullptr);
  views.grab();
  EXPECT_FALSE(QtWarnings::take().isEmpty());
}

}  // namespace
}  // namespace sorrelby
