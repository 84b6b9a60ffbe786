#include "Sorrelby/views/shell/ShellViewTypes.h"

#include <QJSEngine>
#include <QPointer>

#include "Sorrelby/model/ShellTexts.h"

namespace sorrelby {
namespace {

QPointer<SyncNoticeBannerState>& providedNotices() {
  static QPointer<SyncNoticeBannerState> state;
  return state;
}

}  // namespace

SyncNoticeBannerState* SyncNoticesSingleton::create(QQmlEngine*, QJSEngine*) {
  SyncNoticeBannerState* state = providedNotices();
  if (state) QJSEngine::setObjectOwnership(state, QJSEngine::CppOwnership);
  return state;
}

void SyncNoticesSingleton::provide(SyncNoticeBannerState* state) { providedNotices() = state; }

QString SearchTexts::noResult(const QString& search) const {
  return QString::fromStdString(noResultText(search.toStdString()));
}

}  // namespace sorrelby
