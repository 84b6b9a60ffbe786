#pragma once
// The pile's rows as QML reads them: the cards, their lines and buttons, the done
// list, the tabs, the elsewhere strip's views and the empty pile.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/views/pile/Panel.h"
#include "Sorrelby/views/pile/Pile.h"

namespace sorrelby {

struct PileCardRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::PileCardRow)
  QML_VALUE_TYPE(pileCardRow)
};

struct CompactLineRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::CompactLineRow)
  QML_VALUE_TYPE(compactLineRow)
};

struct CardActionRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::CardActionRow)
  QML_VALUE_TYPE(cardActionRow)
};

struct DoneItemRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::DoneItemRow)
  QML_VALUE_TYPE(doneItemRow)
};

struct DoneSectionRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::DoneSectionRow)
  QML_VALUE_TYPE(doneSectionRow)
};

struct PanelTabRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::PanelTabRow)
  QML_VALUE_TYPE(panelTabRow)
};

struct ElsewhereViewRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::ElsewhereViewRow)
  QML_VALUE_TYPE(elsewhereViewRow)
};

struct EmptyPileRowForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::EmptyPileRow)
  QML_VALUE_TYPE(emptyPileRow)
};

struct PanelReactionForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::PanelReaction)
  QML_VALUE_TYPE(panelReaction)
};

struct FlashFrameForeign {
  Q_GADGET
  QML_FOREIGN(sorrelby::FlashFrame)
  QML_VALUE_TYPE(elsewhereFlashFrame)
};

}  // namespace sorrelby
