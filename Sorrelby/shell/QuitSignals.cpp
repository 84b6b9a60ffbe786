#include "Sorrelby/shell/QuitSignals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <system_error>

namespace sorrelby {
namespace {

constexpr int quitSignals[] = {SIGTERM, SIGINT, SIGHUP};
// The pipe's ends: [0] read by the main thread, [1] written by the handler.
int pipeEnds[2] = {-1, -1};

void onSignal(int number) {
  const int saved = errno;
  const unsigned char byte = static_cast<unsigned char>(number);
  // A full pipe drops the byte: a quit is already waiting to be read.
  [[maybe_unused]] const ssize_t written = ::write(pipeEnds[1], &byte, 1);
  errno = saved;
}

}  // namespace

QuitSignals::QuitSignals(QObject* parent) : QObject(parent) {
  if (::pipe2(pipeEnds, O_NONBLOCK | O_CLOEXEC) != 0) {
    throw std::system_error(errno, std::generic_category(), "QuitSignals: pipe");
  }
  notifier_ = new QSocketNotifier(pipeEnds[0], QSocketNotifier::Read, this);
  connect(notifier_, &QSocketNotifier::activated, this, &QuitSignals::drain);
  struct sigaction action {};
  action.sa_handler = onSignal;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  for (const int number : quitSignals) {
    if (::sigaction(number, &action, nullptr) != 0) {
      throw std::system_error(errno, std::generic_category(), "QuitSignals: sigaction");
    }
  }
}

QuitSignals::~QuitSignals() {
  for (const int number : quitSignals) ::signal(number, SIG_DFL);
  delete notifier_;
  ::close(pipeEnds[0]);
  ::close(pipeEnds[1]);
  pipeEnds[0] = pipeEnds[1] = -1;
}

void QuitSignals::drain() {
  unsigned char bytes[16];
  ssize_t count = 0;
  while ((count = ::read(pipeEnds[0], bytes, sizeof bytes)) > 0) {
    for (ssize_t i = 0; i < count; ++i) emit received(bytes[i]);
  }
}

}  // namespace sorrelby
