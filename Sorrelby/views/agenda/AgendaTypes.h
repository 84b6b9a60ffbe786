#pragma once
// The agenda screen's states as QML types, and what the agenda's views measure with
// the fonts they draw with: the chips of the floating lane, and the words of a timed
// block (AgendaLayout.blockWords).

#include <QFont>
#include <QObject>
#include <QQuickItem>
#include <QString>
#include <QVariantMap>
#include <QtGlobal>
#include <QtQml/qqml.h>

#include "Sorrelby/agenda/AgendaScreenState.h"
#include "Sorrelby/agenda/TextMeasure.h"
#include "Sorrelby/agenda/WeekGridState.h"
#include "Sorrelby/widgets/AgendaBands.h"

namespace sorrelby {

// Chips measured in the caption style at semibold weight, the size of the text now:
// the badge (16 points at the default size), its gap (4) and the padding (7 on each side).
class FontTextMeasure final : public TextMeasure {
 public:
  double chipWidth(std::string_view title) const override;
  double moreWidth(std::string_view text) const override;
};

// The bands' styles as the views compare them: BandStyle.Late, BandStyle.Call, ...
namespace BandStyleForeign {
Q_NAMESPACE
QML_FOREIGN_NAMESPACE(sorrelby::BandStyle)
QML_NAMED_ELEMENT(BandStyle)
}  // namespace BandStyleForeign

// WeekGridState over the program's model, measuring with the theme's fonts.
class WeekGridModel : public WeekGridState {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit WeekGridModel(QObject* parent = nullptr);
};

// AgendaScreenState over the program's model.
class AgendaScreenModel : public AgendaScreenState {
  Q_OBJECT
  QML_ELEMENT

 public:
  explicit AgendaScreenModel(QObject* parent = nullptr);
};

// The bands as QML reads them.
struct AgendaBandRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::AgendaBandRow)
  QML_VALUE_TYPE(agendaBandRow)
};

// The grid's rows as QML reads them.
struct WeekDayRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::WeekDayRow)
  QML_VALUE_TYPE(weekDayRow)
};

struct LaneLabelRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::LaneLabelRow)
  QML_VALUE_TYPE(laneLabelRow)
};

struct WeekBlockRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::WeekBlockRow)
  QML_VALUE_TYPE(weekBlockRow)
};

struct WholeDayRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::WholeDayRow)
  QML_VALUE_TYPE(wholeDayRow)
};

struct WholeDayMoreRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::WholeDayMoreRow)
  QML_VALUE_TYPE(wholeDayMoreRow)
};

struct LaneItemRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::LaneItemRow)
  QML_VALUE_TYPE(laneItemRow)
};

struct AgendaModeRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::AgendaModeRow)
  QML_VALUE_TYPE(agendaModeRow)
};

struct BlockWordsShown;
struct DoneDrawingShown;

// The agenda's measures for QML (the singleton AgendaLayout).
class AgendaLayout : public QObject {
  Q_OBJECT
  QML_ELEMENT
  QML_SINGLETON

 public:
  // How a timed block's title and time share it (BlockWords): the title, then the time
  // on its own line; the time run in before the title; the title alone.
  enum class Words { TitleThenTime, TimeThenTitle, TitleOnly };
  Q_ENUM(Words)

  explicit AgendaLayout(QObject* parent = nullptr);

  // The words of a timed block `width` wide with `room` points of height for text. The
  // title is measured in the block's title font at the width less the once label's when
  // `once`.
  Q_INVOKABLE sorrelby::BlockWordsShown blockWords(const QString& title, qreal width, qreal room, int start,
                                                   bool once) const;

  // How a done block is drawn.
  Q_INVOKABLE sorrelby::DoneDrawingShown doneDrawing() const;
  // The diagonal stripes of a done block in a rectangle, as an SVG path.
  Q_INVOKABLE QString stripesPath(qreal width, qreal height, qreal spacing) const;

  // Clears the focus of every item inside `within` (not of `within` itself): a body
  // that hides gives up the keyboard. Walked here, not in JavaScript, as a body holds
  // thousands of items.
  Q_INVOKABLE void dropFocus(QQuickItem* within) const;

  // The block's fonts: its title (caption, semibold) and its time (caption2).
  static QFont titleFont();
  static QFont timeFont();
};

// The words of a timed block as its view draws them.
struct BlockWordsShown {
  Q_GADGET
  QML_VALUE_TYPE(blockWords)
  // How the title and the time share the block.
  Q_PROPERTY(sorrelby::AgendaLayout::Words words MEMBER words)
  // The title lines to allow, at least 1.
  Q_PROPERTY(int lines MEMBER lines)

 public:
  AgendaLayout::Words words = AgendaLayout::Words::TitleThenTime;
  int lines = 1;
};

// How a done block is drawn: the opacity of its fill and of its stripes.
struct DoneDrawingShown {
  Q_GADGET
  QML_VALUE_TYPE(doneDrawing)
  Q_PROPERTY(qreal fillOpacity MEMBER fillOpacity)
  Q_PROPERTY(qreal stripeOpacity MEMBER stripeOpacity)

 public:
  qreal fillOpacity = 0;
  qreal stripeOpacity = 0;
};

}  // namespace sorrelby
