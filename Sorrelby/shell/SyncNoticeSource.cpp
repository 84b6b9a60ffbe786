#include "Sorrelby/shell/SyncNoticeSource.h"

namespace sorrelby {

SyncNoticeSource::SyncNoticeSource(QObject* parent) : QObject(parent) {}

}  // namespace sorrelby
