#pragma once
// Pictures of views for people to look at: with SORRELBY_VIEW_GRABS set to a folder, the
// fixture's window is saved there as "<name>.png" once nothing in it moves any more.

#include <QString>
#include <QTest>
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/Sorrelby/views/ViewWaits.h"
#include "tests/Sorrelby/views/ViewsFixture.h"

namespace sorrelby {

inline void saveViewGrab(ViewsFixture& views, const std::string& name) {
  const char* folder = std::getenv("SORRELBY_VIEW_GRABS");
  if (!folder) return;
  EXPECT_TRUE(waitUntilSettled(views.window())) << name;
  views.grab().save(QString::fromStdString(std::string(folder) + "/" + name + ".png"));
}

}  // namespace sorrelby
