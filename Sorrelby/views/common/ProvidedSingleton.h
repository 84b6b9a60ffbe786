#pragma once
// The object behind a QML singleton that the program provides rather than QML makes:
// the one the program or a test gave with provide() (made beside the model by the
// program, and its owner's), or null while none is given. A singleton's foreign type
// forwards its create() and provide() here:
//
//   struct NewsReaderSingleton {
//     Q_GADGET
//     QML_FOREIGN(sorrelby::NewsReader)
//     QML_NAMED_ELEMENT(NewsReader)
//     QML_SINGLETON
//    public:
//     static NewsReader* create(QQmlEngine* e, QJSEngine* js) { return ProvidedSingleton<NewsReader>::create(e, js); }
//     static void provide(NewsReader* reader) { ProvidedSingleton<NewsReader>::provide(reader); }
//   };

#include <QJSEngine>
#include <QPointer>

class QQmlEngine;

namespace sorrelby {

template <typename Object>
class ProvidedSingleton {
 public:
  static Object* create(QQmlEngine*, QJSEngine*) {
    Object* object = provided();
    // QML never takes it over: it stays the program's, however QML reads it.
    if (object) QJSEngine::setObjectOwnership(object, QJSEngine::CppOwnership);
    return object;
  }
  static void provide(Object* object) { provided() = object; }

 private:
  static QPointer<Object>& provided() {
    static QPointer<Object> object;
    return object;
  }
};

}  // namespace sorrelby
