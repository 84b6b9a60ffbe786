#include "Sorrelby/views/news/NewsReaderTypes.h"

#include <QJSEngine>
#include <QPointer>

namespace sorrelby {
namespace NewsReaderTypes {

QPointer<NewsReader>& provided() {
  static QPointer<NewsReader> reader;
  return reader;
}

}  // namespace NewsReaderTypes

NewsReader* NewsReaderSingleton::create(QQmlEngine*, QJSEngine*) {
  NewsReader* reader = NewsReaderTypes::provided();
  if (reader) QJSEngine::setObjectOwnership(reader, QJSEngine::CppOwnership);
  return reader;
}

void NewsReaderSingleton::provide(NewsReader* reader) { NewsReaderTypes::provided() = reader; }

}  // namespace sorrelby
