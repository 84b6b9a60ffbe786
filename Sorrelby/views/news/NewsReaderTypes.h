#pragma once
// The news reader's state as the singleton NewsReader: the object the program or a test
// gave with provide(), made with the model, and its owner's; QML reading it when none
// was given gets null.

#include <QObject>
#include <QtQml/qqml.h>

#include "Sorrelby/news/NewsReader.h"
#include "Sorrelby/views/common/ProvidedSingleton.h"

namespace sorrelby {

struct NewsReaderSingleton {
  Q_GADGET
  QML_FOREIGN(sorrelby::NewsReader)
  QML_NAMED_ELEMENT(NewsReader)
  QML_SINGLETON

 public:
  static NewsReader* create(QQmlEngine* engine, QJSEngine* js) { return ProvidedSingleton<NewsReader>::create(engine, js); }
  static void provide(NewsReader* reader) { ProvidedSingleton<NewsReader>::provide(reader); }
};

// The reader provided to the QML singleton, for the views' types that QML makes.
inline NewsReader* sharedNewsReader() { return NewsReaderSingleton::create(nullptr, nullptr); }

}  // namespace sorrelby
