#include "Sorrelby/theme/AccountSymbol.h"

namespace sorrelby {

std::string accountSymbol(AccountKind kind) {
  switch (kind) {
    case AccountKind::thisMac:
      return "desktopcomputer";
    case AccountKind::iCloud:
      return "icloud";
    case AccountKind::google:
      return "g.circle";
    case AccountKind::exchange:
      return "building.2";
    case AccountKind::subscribed:
      return "antenna.radiowaves.left.and.right";
    case AccountKind::birthdays:
      return "gift";
    case AccountKind::other:
      return "server.rack";
  }
  return "server.rack";
}

}  // namespace sorrelby
