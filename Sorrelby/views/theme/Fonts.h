#pragma once
// The program's two font families, made available to this process only (application
// fonts, never installed for the user): "fonts/BricolageGrotesque.ttf" (the titles'
// heavy face, family "Bricolage Grotesque") and "fonts/Caveat.ttf" (the handwritten
// bold face, family "Caveat") of a bundle. Called once, before any QML loads, with a
// QGuiApplication in place. A file that is missing or that the font database refuses
// is skipped without a word; the views then get the platform's stand-in family.

#include <QStringList>

namespace sorrelby {

class ResourceBundle;

// The family of each file registered, in the order of the files.
QStringList registerFonts(const ResourceBundle& bundle);

}  // namespace sorrelby
