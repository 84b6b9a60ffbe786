#include "Sorrelby/settings/DesktopSettingsPage.h"

#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QStringList>

#include <array>
#include <cstdlib>

#include "core/text/Text.h"

namespace sorrelby::DesktopSettingsPage {
namespace {

struct Page {
  // The desktop's name as XDG_CURRENT_DESKTOP lists it.
  std::string_view desktop;
  std::string_view program;
  std::string_view argument;
};

constexpr std::array<Page, 2> pages = {{
    {"GNOME", "gnome-control-center", "notifications"},
    {"KDE", "systemsettings", "kcm_notifications"},
}};

bool names(std::string_view currentDesktop, std::string_view desktop) {
  for (const auto name : Text::nonEmptyPieces(currentDesktop, ':')) {
    if (Text::folded(name) == Text::folded(desktop)) return true;
  }
  return false;
}

std::optional<Command> found(const Page& page, const FindExecutable& find) {
  const auto path = find ? find(page.program) : std::nullopt;
  if (!path || path->empty()) return std::nullopt;
  return Command{*path, {std::string(page.argument)}};
}

}  // namespace

std::optional<Command> notifications(std::string_view currentDesktop, const FindExecutable& find) {
  for (const Page& page : pages) {
    if (names(currentDesktop, page.desktop)) {
      if (auto command = found(page, find)) return command;
    }
  }
  for (const Page& page : pages) {
    if (auto command = found(page, find)) return command;
  }
  return std::nullopt;
}

std::optional<Command> notifications() {
  const char* desktop = std::getenv("XDG_CURRENT_DESKTOP");
  return notifications(desktop == nullptr ? "" : desktop, [](std::string_view name) -> std::optional<std::string> {
    const QString path = QStandardPaths::findExecutable(QString::fromUtf8(name.data(), qsizetype(name.size())));
    if (path.isEmpty()) return std::nullopt;
    return path.toStdString();
  });
}

bool open(const Command& command) {
  QStringList arguments;
  for (const std::string& argument : command.arguments) arguments.append(QString::fromStdString(argument));
  return QProcess::startDetached(QString::fromStdString(command.program), arguments);
}

}  // namespace sorrelby::DesktopSettingsPage
