// The portal's reader against a settings portal of the tests' own on a private bus.

#include "platform/appearance/PortalAppearanceSource.h"

#include <gtest/gtest.h>

#include <QDBusMessage>
#include <QDBusVariant>

#include <memory>
#include <optional>

#include "tests/support/PrivateSessionBus.h"
#include "tests/support/QtEvents.h"
#include "tests/support/TestSettingsPortal.h"

namespace sorrelby {
namespace portal_appearance_source_test {

using Scheme = AppearanceSource::ColorScheme;
constexpr const char* appearance = PortalAppearanceSource::appearanceNamespace;
constexpr const char* gnome = PortalAppearanceSource::interfaceNamespace;

struct Counts {
  int scheme = 0;
  int motion = 0;
  int scale = 0;
};

class PortalAppearanceSourceTest : public ::testing::Test {
 protected:
  PortalAppearanceSourceTest() {
    coreApplication();
    portal = std::make_unique<TestSettingsPortal>(bus.address());
    program = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "appearance-program");
  }
  ~PortalAppearanceSourceTest() override {
    source.reset();
    portal.reset();
    QDBusConnection::disconnectFromBus("appearance-program");
  }

  PortalAppearanceSource& makeSource() {
    source = std::make_unique<PortalAppearanceSource>(program);
    QObject::connect(source.get(), &AppearanceSource::colorSchemeChanged, [this] { ++counts.scheme; });
    QObject::connect(source.get(), &AppearanceSource::reducesMotionChanged, [this] { ++counts.motion; });
    QObject::connect(source.get(), &AppearanceSource::textScalingFactorChanged, [this] { ++counts.scale; });
    return *source;
  }

  PrivateSessionBus bus;
  std::unique_ptr<TestSettingsPortal> portal;
  QDBusConnection program{QString()};
  std::unique_ptr<PortalAppearanceSource> source;
  Counts counts;
};

TEST_F(PortalAppearanceSourceTest, ReadsTheSettingsAtStartThenFollowsEachChange) {
  portal->put(appearance, "color-scheme", QVariant::fromValue(1u));
  portal->put(gnome, "enable-animations", false);
  portal->put(gnome, "text-scaling-factor", 1.25);
  portal->put(gnome, "font-name", QString("Cantarell 11"));
  portal->put("org.other", "color-scheme", QVariant::fromValue(2u));
  portal->start();
  auto& read = makeSource();
  ASSERT_TRUE(processEventsUntil([&] { return read.colorScheme().has_value() && read.textScalingFactor(); }));
  EXPECT_EQ(read.colorScheme(), Scheme::preferDark);
  EXPECT_EQ(read.reducesMotion(), true);  // animations off
  EXPECT_EQ(read.textScalingFactor(), 1.25);
  EXPECT_EQ(portal->readAllCalls(), 1);

  portal->change(appearance, "color-scheme", QVariant::fromValue(2u));
  ASSERT_TRUE(processEventsUntil([&] { return read.colorScheme() == Scheme::preferLight; }));
  EXPECT_EQ(counts.scheme, 2);  // the first answer, then the change

  // The portal's own reduced-motion setting wins over the animation switch.
  portal->change(appearance, "reduced-motion", QVariant::fromValue(0u));
  ASSERT_TRUE(processEventsUntil([&] { return read.reducesMotion() == false; }));
  portal->change(gnome, "enable-animations", true);  // no change of the outcome: no signal
  portal->change(appearance, "reduced-motion", QVariant::fromValue(1u));
  ASSERT_TRUE(processEventsUntil([&] { return read.reducesMotion() == true; }));
  EXPECT_EQ(counts.motion, 3);
}

TEST_F(PortalAppearanceSourceTest, AValueOfAnotherTypeOrOutOfRangeIsNoAnswer) {
  struct Case {
    const char* name;
    const char* nameSpace;
    const char* key;
    QVariant value;
  };
  const Case cases[] = {
      {"scheme as int32", appearance, "color-scheme", QVariant::fromValue(1)},
      {"scheme beyond 2", appearance, "color-scheme", QVariant::fromValue(3u)},
      {"scheme as text", appearance, "color-scheme", QString("dark")},
      {"reduced motion beyond 1", appearance, "reduced-motion", QVariant::fromValue(2u)},
      {"animations as uint", gnome, "enable-animations", QVariant::fromValue(0u)},
      {"scale of zero", gnome, "text-scaling-factor", 0.0},
      {"scale as uint", gnome, "text-scaling-factor", QVariant::fromValue(2u)},
  };
  for (const Case& c : cases) {
    source.reset();
    // The name given up before the next portal asks for it (a blocking call on the bus).
    portal->stop();
    portal = std::make_unique<TestSettingsPortal>(bus.address());
    const bool scaleCase = QString(c.key) == "text-scaling-factor";
    portal->put(c.nameSpace, c.key, c.value);
    // A good value read in the same answer shows that the answer was taken.
    if (scaleCase) {
      portal->put(appearance, "color-scheme", QVariant::fromValue(2u));
    } else {
      portal->put(gnome, "text-scaling-factor", 1.0);
    }
    portal->start();
    auto& read = makeSource();
    ASSERT_TRUE(processEventsUntil([&] { return read.colorScheme() || read.textScalingFactor(); })) << c.name;
    if (scaleCase) {
      EXPECT_EQ(read.textScalingFactor(), std::nullopt) << c.name;
    } else {
      EXPECT_EQ(read.colorScheme(), std::nullopt) << c.name;
      EXPECT_EQ(read.reducesMotion(), std::nullopt) << c.name;
    }
  }
}

TEST_F(PortalAppearanceSourceTest, WithoutAPortalNothingIsAnsweredUntilOneAppears) {
  auto& read = makeSource();
  portal->put(appearance, "color-scheme", QVariant::fromValue(1u));
  portal->start();  // the name's new owner is read
  ASSERT_TRUE(processEventsUntil([&] { return read.colorScheme().has_value(); }));
  EXPECT_EQ(read.colorScheme(), Scheme::preferDark);
  EXPECT_EQ(read.reducesMotion(), std::nullopt);
  EXPECT_EQ(read.textScalingFactor(), std::nullopt);
  EXPECT_EQ(counts.scheme, 1);
  EXPECT_EQ(counts.motion + counts.scale, 0);
}

TEST_F(PortalAppearanceSourceTest, TakesSettingChangedFromThePortalOnly) {
  portal->put(appearance, "color-scheme", QVariant::fromValue(2u));
  portal->start();
  auto& read = makeSource();
  ASSERT_TRUE(processEventsUntil([&] { return read.colorScheme().has_value(); }));

  QDBusConnection other = QDBusConnection::connectToBus(QString::fromStdString(bus.address()), "appearance-other");
  QDBusMessage forged = QDBusMessage::createSignal(PortalAppearanceSource::objectPath,
                                                   PortalAppearanceSource::interfaceName, "SettingChanged");
  forged << QString(appearance) << QString("color-scheme") << QVariant::fromValue(QDBusVariant(1u));
  other.send(forged);
  portal->change(gnome, "text-scaling-factor", 2.0);  // sent after the forged one
  ASSERT_TRUE(processEventsUntil([&] { return read.textScalingFactor().has_value(); }));
  EXPECT_EQ(read.colorScheme(), Scheme::preferLight);
  QDBusConnection::disconnectFromBus("appearance-other");
}

}  // namespace portal_appearance_source_test
}  // namespace sorrelby
