#pragma once
// The theme as the views see it (the QML singleton Theme): the program's 27 colours and
// its system colours for the current appearance, the text styles at the current text
// size, the two font families, and the pace of motion. It follows ThemeSettings: each
// change of the appearance, the text size or the motion setting is one signal.
//
// QML reads the colours as properties (Theme.petrol, Theme.label), a category's colour
// by its palette key (Theme.categoryColor("paletteTeal")), fonts and lengths through
// font(), titleFont(), handFont() and scaled(), the spacing, radius, stroke and size
// tokens as constant properties (Theme.spacingNormal). A point is one logical pixel.

#include <QColor>
#include <QEasingCurve>
#include <QFont>
#include <QObject>
#include <QString>
#include <QVariant>
#include <QtQml/qqmlregistration.h>

#include <optional>

#include "Sorrelby/theme/SystemColors.h"
#include "Sorrelby/theme/TextStyles.h"
#include "Sorrelby/theme/ThemeColor.h"

class QJSEngine;
class QQmlEngine;

namespace sorrelby {

class ThemeSettings;

// The pace of one kind of motion: how long it takes and its curve.
struct ThemeMotion {
  Q_GADGET
  // In milliseconds; 0 while motion is reduced.
  Q_PROPERTY(int duration MEMBER duration)
  Q_PROPERTY(QEasingCurve::Type easing MEMBER easing)

 public:
  int duration = 0;
  QEasingCurve::Type easing = QEasingCurve::OutCubic;

  bool operator==(const ThemeMotion&) const = default;
};

class Theme : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

  Q_PROPERTY(QColor petrol READ petrol NOTIFY appearanceChanged)
  Q_PROPERTY(QColor accentFill READ accentFill NOTIFY appearanceChanged)
  Q_PROPERTY(QColor onAccentFill READ onAccentFill NOTIFY appearanceChanged)
  Q_PROPERTY(QColor petrolDeep READ petrolDeep NOTIFY appearanceChanged)
  Q_PROPERTY(QColor coral READ coral NOTIFY appearanceChanged)
  Q_PROPERTY(QColor coralText READ coralText NOTIFY appearanceChanged)
  Q_PROPERTY(QColor canvas READ canvas NOTIFY appearanceChanged)
  Q_PROPERTY(QColor cream READ cream NOTIFY appearanceChanged)
  Q_PROPERTY(QColor creamDeep READ creamDeep NOTIFY appearanceChanged)
  Q_PROPERTY(QColor paper READ paper NOTIFY appearanceChanged)
  Q_PROPERTY(QColor agendaGrey READ agendaGrey NOTIFY appearanceChanged)
  Q_PROPERTY(QColor onColor READ onColor NOTIFY appearanceChanged)
  Q_PROPERTY(QColor onCoral READ onCoral NOTIFY appearanceChanged)
  Q_PROPERTY(QColor notebookMargin READ notebookMargin NOTIFY appearanceChanged)
  Q_PROPERTY(QColor toast READ toast NOTIFY appearanceChanged)
  Q_PROPERTY(QColor onToast READ onToast NOTIFY appearanceChanged)
  Q_PROPERTY(QColor toastAccent READ toastAccent NOTIFY appearanceChanged)
  Q_PROPERTY(QColor paletteTeal READ paletteTeal NOTIFY appearanceChanged)
  Q_PROPERTY(QColor paletteOchre READ paletteOchre NOTIFY appearanceChanged)
  Q_PROPERTY(QColor paletteBlue READ paletteBlue NOTIFY appearanceChanged)
  Q_PROPERTY(QColor paletteViolet READ paletteViolet NOTIFY appearanceChanged)
  Q_PROPERTY(QColor paletteRose READ paletteRose NOTIFY appearanceChanged)
  Q_PROPERTY(QColor paletteSlate READ paletteSlate NOTIFY appearanceChanged)
  Q_PROPERTY(QColor paletteGreen READ paletteGreen NOTIFY appearanceChanged)
  Q_PROPERTY(QColor paletteIndigo READ paletteIndigo NOTIFY appearanceChanged)
  Q_PROPERTY(QColor palettePlum READ palettePlum NOTIFY appearanceChanged)
  Q_PROPERTY(QColor paletteOlive READ paletteOlive NOTIFY appearanceChanged)
  Q_PROPERTY(QColor label READ label NOTIFY appearanceChanged)
  Q_PROPERTY(QColor secondaryLabel READ secondaryLabel NOTIFY appearanceChanged)
  Q_PROPERTY(QColor tertiaryLabel READ tertiaryLabel NOTIFY appearanceChanged)
  Q_PROPERTY(QColor quaternaryLabel READ quaternaryLabel NOTIFY appearanceChanged)
  Q_PROPERTY(QColor separator READ separator NOTIFY appearanceChanged)
  Q_PROPERTY(QColor windowBackground READ windowBackground NOTIFY appearanceChanged)
  Q_PROPERTY(QColor controlBackground READ controlBackground NOTIFY appearanceChanged)
  Q_PROPERTY(QColor textBackground READ textBackground NOTIFY appearanceChanged)
  // Whether the dark values are in use.
  Q_PROPERTY(bool isDark READ isDark NOTIFY appearanceChanged)
  // The text size's name ("large"), and whether it is one of the five accessibility sizes.
  Q_PROPERTY(QString textSize READ textSizeName NOTIFY textSizeChanged)
  Q_PROPERTY(bool isAccessibilitySize READ isAccessibilitySize NOTIFY textSizeChanged)
  // The desktop asked for less motion: animations take no time.
  Q_PROPERTY(bool reducesMotion READ reducesMotion NOTIFY reducesMotionChanged)
  // A settling move (about 450 ms, eased out), and a hover's fade (120 ms); both 0 ms
  // while motion is reduced.
  Q_PROPERTY(sorrelby::ThemeMotion spring READ spring NOTIFY reducesMotionChanged)
  Q_PROPERTY(sorrelby::ThemeMotion hover READ hover NOTIFY reducesMotionChanged)
  // The controls' shape: the corner radius of fields, pickers and buttons, the padding
  // between their frame and their text, and their height, in points at the default size.
  Q_PROPERTY(qreal controlRadius READ controlRadius CONSTANT)
  Q_PROPERTY(qreal controlPadding READ controlPadding CONSTANT)
  Q_PROPERTY(qreal controlHeight READ controlHeight CONSTANT)
  // The spacing scale, in points at the default size (wrap in scaled() for a length that
  // grows with the text): the gaps between neighbours, and the margins and paddings
  // that keep content off a frame's edge.
  //   spacingHairline: pieces that read as one (a mark against its text, a frame's rim).
  //   spacingTight: the members of a small group (an icon and its label, a chip's row).
  //   spacingSmall: the lines of a compact block, a small frame's padding.
  //   spacingNormal: the usual gap between controls or lines, a row's padding.
  //   spacingRelaxed: an airier row or a button's sides.
  //   spacingLarge: between the groups of a card, a card's padding.
  //   spacingInset: the inset of a panel's or a small card's content, a button's sides,
  //     a gap a little wider than spacingLarge.
  //   spacingGroup: between the sections of a form or a panel.
  //   spacingWide: a roomy frame's padding, the indent under a heading.
  //   spacingPage: a page's, sheet's or panel's margin.
  Q_PROPERTY(qreal spacingHairline READ spacingHairline CONSTANT)
  Q_PROPERTY(qreal spacingTight READ spacingTight CONSTANT)
  Q_PROPERTY(qreal spacingSmall READ spacingSmall CONSTANT)
  Q_PROPERTY(qreal spacingNormal READ spacingNormal CONSTANT)
  Q_PROPERTY(qreal spacingRelaxed READ spacingRelaxed CONSTANT)
  Q_PROPERTY(qreal spacingLarge READ spacingLarge CONSTANT)
  Q_PROPERTY(qreal spacingInset READ spacingInset CONSTANT)
  Q_PROPERTY(qreal spacingGroup READ spacingGroup CONSTANT)
  Q_PROPERTY(qreal spacingWide READ spacingWide CONSTANT)
  Q_PROPERTY(qreal spacingPage READ spacingPage CONSTANT)
  // The corner radii, from the smallest mark to the largest card (controls keep
  // controlRadius; a circle or a pill keeps half its side):
  //   radiusSmall: check boxes, small marks and highlights.
  //   radiusMedium: small chips, list and menu highlights.
  //   radiusRegular: blocks, rows and frames of ordinary size.
  //   radiusBox: boxes set inside a form or a sheet (previews, notes, pop-ups).
  //   radiusLarge: rows and cards of a list, sheets.
  //   radiusPanel: framed panels that hold a whole view (the month, the year).
  //   radiusCard: the large cards (the pile's cards, the articles).
  Q_PROPERTY(qreal radiusSmall READ radiusSmall CONSTANT)
  Q_PROPERTY(qreal radiusMedium READ radiusMedium CONSTANT)
  Q_PROPERTY(qreal radiusRegular READ radiusRegular CONSTANT)
  Q_PROPERTY(qreal radiusBox READ radiusBox CONSTANT)
  Q_PROPERTY(qreal radiusLarge READ radiusLarge CONSTANT)
  Q_PROPERTY(qreal radiusPanel READ radiusPanel CONSTANT)
  Q_PROPERTY(qreal radiusCard READ radiusCard CONSTANT)
  // The stroke widths: a hairline (frames, separators), and a bold stroke (a focus or
  // choice ring, a drop outline, a mark that must stand out); and how far a control's
  // focus ring stands off its frame.
  Q_PROPERTY(qreal strokeHairline READ strokeHairline CONSTANT)
  Q_PROPERTY(qreal strokeBold READ strokeBold CONSTANT)
  Q_PROPERTY(qreal focusRingOffset READ focusRingOffset CONSTANT)
  // The sizes that repeat: the least width and height of something to click, and the
  // side of a category badge at the head of a list's row.
  Q_PROPERTY(qreal hitTarget READ hitTarget CONSTANT)
  Q_PROPERTY(qreal rowBadgeSize READ rowBadgeSize CONSTANT)

 public:
  // The families the views ask for; the files are "BricolageGrotesque.ttf" and "Caveat.ttf".
  static constexpr const char* titleFamily = "Bricolage Grotesque";
  static constexpr const char* handFamily = "Caveat";
  static constexpr int springDuration = 450;
  static constexpr int hoverDuration = 120;
  static constexpr qreal controlCornerRadius = 8;
  static constexpr qreal controlInnerPadding = 8;

  explicit Theme(ThemeSettings& settings, QObject* parent = nullptr);
  ~Theme() override;

  // The singleton QML gets: the theme given to provide() (which stays the caller's).
  static Theme* create(QQmlEngine* engine, QJSEngine* js);
  static void provide(Theme* theme);

  QColor petrol() const { return color(Color::petrol); }
  QColor accentFill() const { return color(Color::accentFill); }
  QColor onAccentFill() const { return color(Color::onAccentFill); }
  QColor petrolDeep() const { return color(Color::petrolDeep); }
  QColor coral() const { return color(Color::coral); }
  QColor coralText() const { return color(Color::coralText); }
  QColor canvas() const { return color(Color::canvas); }
  QColor cream() const { return color(Color::cream); }
  QColor creamDeep() const { return color(Color::creamDeep); }
  QColor paper() const { return color(Color::paper); }
  QColor agendaGrey() const { return color(Color::agendaGrey); }
  QColor onColor() const { return color(Color::onColor); }
  QColor onCoral() const { return color(Color::onCoral); }
  QColor notebookMargin() const { return color(Color::notebookMargin); }
  QColor toast() const { return color(Color::toast); }
  QColor onToast() const { return color(Color::onToast); }
  QColor toastAccent() const { return color(Color::toastAccent); }
  QColor paletteTeal() const { return color(Color::paletteTeal); }
  QColor paletteOchre() const { return color(Color::paletteOchre); }
  QColor paletteBlue() const { return color(Color::paletteBlue); }
  QColor paletteViolet() const { return color(Color::paletteViolet); }
  QColor paletteRose() const { return color(Color::paletteRose); }
  QColor paletteSlate() const { return color(Color::paletteSlate); }
  QColor paletteGreen() const { return color(Color::paletteGreen); }
  QColor paletteIndigo() const { return color(Color::paletteIndigo); }
  QColor palettePlum() const { return color(Color::palettePlum); }
  QColor paletteOlive() const { return color(Color::paletteOlive); }
  QColor label() const { return color(SystemColors::label); }
  QColor secondaryLabel() const { return color(SystemColors::secondaryLabel); }
  QColor tertiaryLabel() const { return color(SystemColors::tertiaryLabel); }
  QColor quaternaryLabel() const { return color(SystemColors::quaternaryLabel); }
  QColor separator() const { return color(SystemColors::separator); }
  QColor windowBackground() const { return color(SystemColors::windowBackground); }
  QColor controlBackground() const { return color(SystemColors::controlBackground); }
  QColor textBackground() const { return color(SystemColors::textBackground); }

  bool isDark() const;
  qreal controlRadius() const { return controlCornerRadius; }
  qreal controlPadding() const { return controlInnerPadding; }
  static constexpr qreal controlHeight() { return 30; }
  static constexpr qreal spacingHairline() { return 2; }
  static constexpr qreal spacingTight() { return 4; }
  static constexpr qreal spacingSmall() { return 6; }
  static constexpr qreal spacingNormal() { return 8; }
  static constexpr qreal spacingRelaxed() { return 10; }
  static constexpr qreal spacingLarge() { return 12; }
  static constexpr qreal spacingInset() { return 14; }
  static constexpr qreal spacingGroup() { return 16; }
  static constexpr qreal spacingWide() { return 20; }
  static constexpr qreal spacingPage() { return 24; }
  static constexpr qreal radiusSmall() { return 4; }
  static constexpr qreal radiusMedium() { return 6; }
  static constexpr qreal radiusRegular() { return 8; }
  static constexpr qreal radiusBox() { return 10; }
  static constexpr qreal radiusLarge() { return 12; }
  static constexpr qreal radiusPanel() { return 14; }
  static constexpr qreal radiusCard() { return 16; }
  static constexpr qreal strokeHairline() { return 1; }
  static constexpr qreal strokeBold() { return 2; }
  static constexpr qreal focusRingOffset() { return 3; }
  static constexpr qreal hitTarget() { return 44; }
  static constexpr qreal rowBadgeSize() { return 28; }
  QString textSizeName() const;
  bool isAccessibilitySize() const;
  bool reducesMotion() const;
  ThemeMotion spring() const;
  ThemeMotion hover() const;

  QColor color(const ThemeColor& color) const;
  QColor color(const SystemColor& color) const;

  // The palette colour of a key ("paletteTeal", exactly); undefined for any other text.
  Q_INVOKABLE QVariant paletteColor(const QString& key) const;
  // The palette colour of a key, paletteSlate for a text that is no palette key.
  Q_INVOKABLE QColor categoryColor(const QString& key) const;
  // The system font of a text style ("body", "headline"...) at the current size, at
  // `weight` (a Font.Weight; below 0, the style's own), its growth stopped at the text
  // size `cap` when one is named ("accessibility2"). An unknown style reads as "body".
  Q_INVOKABLE QFont font(const QString& style, int weight = -1, const QString& cap = {}) const;
  // A length of `points` at the default size, at the current size (capped at `cap`).
  Q_INVOKABLE qreal scaled(qreal points, const QString& cap = {}) const;
  // The titles' family (heavy) at `points`, growing with the text size like `style`.
  Q_INVOKABLE QFont titleFont(qreal points, const QString& style = {}, const QString& cap = {}) const;
  // The handwritten family (bold) at `points`, growing like `style`.
  Q_INVOKABLE QFont handFont(qreal points, const QString& style = {}, const QString& cap = {}) const;

 signals:
  void appearanceChanged();
  void textSizeChanged();
  void reducesMotionChanged();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  std::optional<TextSize> capNamed(const QString& cap) const;
  QFont familyFont(const char* family, qreal points, int weight, const QString& cap) const;
  void readPalette();

  ThemeSettings& settings_;
};

}  // namespace sorrelby
