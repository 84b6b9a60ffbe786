#pragma once
// The list order (Engine::listOrder's) made from the things given one at a time, for a
// walk over the things that reads them for more than their order.

#include <cstddef>
#include <memory>
#include <vector>

#include "core/engine/Cycle.h"
#include "core/engine/Tracker.h"

namespace sorrelby::Engine {

class ListOrderKeys {
 public:
  // For `count` things.
  explicit ListOrderKeys(std::size_t count);
  ~ListOrderKeys();
  ListOrderKeys(const ListOrderKeys&) = delete;
  ListOrderKeys& operator=(const ListOrderKeys&) = delete;

  // Keys the next thing; its texts are read again by order(), so they must outlive this.
  void add(const Tracker& tracker, const Cycle& cycle);
  // The positions of the things added, in the order they were added, in list order.
  std::vector<std::size_t> order();

  // What is gathered, of a type the engine keeps to itself.
  struct Keys;

 private:
  std::unique_ptr<Keys> keys_;
};

}  // namespace sorrelby::Engine
