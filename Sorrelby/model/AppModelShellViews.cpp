// What the window's shell reads of the model beyond its properties of other topics.

#include "Sorrelby/model/AppModel.h"

namespace sorrelby {

QString AppModel::toastIdText() const { return toast_ ? toast_->id.toString(QUuid::WithoutBraces) : QString(); }

}  // namespace sorrelby
