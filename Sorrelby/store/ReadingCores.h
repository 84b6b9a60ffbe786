#pragma once
// The cores the reads of the book decode on (BookDatabase): while one is spared, a
// read decodes on one core fewer than the process may run on (and on one thread at
// least), so that the program keeps a core of its own for its window's first frame;
// given back, a read under way takes that core too, from the next run of lines it
// reads. For the whole process; any thread.

namespace sorrelby::ReadingCores {

void spareOne(bool spare) noexcept;
bool oneSpared() noexcept;

}  // namespace sorrelby::ReadingCores
