#include "Sorrelby/views/theme/Fonts.h"

#include <QByteArray>
#include <QFontDatabase>

#include "Sorrelby/formatting/ResourceBundle.h"

namespace sorrelby {

QStringList registerFonts(const ResourceBundle& bundle) {
  QStringList families;
  for (const char* name : {"BricolageGrotesque", "Caveat"}) {
    const auto bytes = bundle.contents(name, "ttf", "fonts");
    if (!bytes) continue;
    const int id = QFontDatabase::addApplicationFontFromData(
        QByteArray(bytes->data(), static_cast<qsizetype>(bytes->size())));
    // The first family is the file's own; a second may follow under its face's name.
    if (id >= 0) families += QFontDatabase::applicationFontFamilies(id).value(0);
  }
  return families;
}

}  // namespace sorrelby
