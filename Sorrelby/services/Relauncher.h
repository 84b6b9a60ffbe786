#pragma once
// What starts the program again (a new language takes effect so): the settings ask it,
// the shell, which owns the end of the run, answers.

#include <QObject>

namespace sorrelby {

class Relauncher : public QObject {
  Q_OBJECT

 public:
  using QObject::QObject;

  // Quits the program to start it again; false, with nothing quit, when it cannot.
  Q_INVOKABLE virtual bool relaunch() = 0;
};

}  // namespace sorrelby
