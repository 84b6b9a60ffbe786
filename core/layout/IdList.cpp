#include "core/layout/IdList.h"

#include <algorithm>

namespace sorrelby {

std::string_view SharedTexts::keep(std::string block) {
  const std::size_t depth = last_ ? last_->depth + 1 : 1;
  auto kept = std::make_shared<const Block>(Block{std::move(block), std::move(last_), depth});
  last_ = kept;
  return kept->characters;
}

namespace {

// The ids' views into one block of copies of their texts, kept by `texts`.
template <class Ids>
std::vector<std::string_view> copied(const Ids& ids, SharedTexts& texts) {
  std::string block;
  std::size_t size = 0;
  for (std::string_view id : ids) size += id.size();
  block.reserve(size);
  for (std::string_view id : ids) block.append(id);
  const std::string_view all = texts.keep(std::move(block));
  std::vector<std::string_view> views;
  views.reserve(ids.size());
  std::size_t start = 0;
  for (std::string_view id : ids) {
    views.push_back(all.substr(start, id.size()));
    start += id.size();
  }
  return views;
}

// Past this many blocks, a list is made again over one block.
constexpr std::size_t mostBlocks = 32;

}  // namespace

IdList::IdList(std::initializer_list<std::string_view> ids) : ids_(copied(ids, texts_)) {}

IdList::IdList(const std::vector<std::string>& ids) : ids_(copied(ids, texts_)) {}

std::vector<std::string> IdList::strings() const { return {ids_.begin(), ids_.end()}; }

void IdList::insert(const_iterator at, std::string_view id) {
  const auto offset = at - ids_.begin();
  if (texts_.blocks() >= mostBlocks) {
    // Made again over one block, with the new id in it: `id` may be a view into a block
    // this list lets go of.
    std::vector<std::string_view> ids = ids_;
    ids.insert(ids.begin() + offset, id);
    SharedTexts texts;
    ids_ = copied(ids, texts);
    texts_ = std::move(texts);
    return;
  }
  ids_.insert(ids_.begin() + offset, texts_.keep(std::string(id)));
}

bool operator==(const IdList& a, const std::vector<std::string>& b) noexcept {
  return std::equal(a.begin(), a.end(), b.begin(), b.end());
}

}  // namespace sorrelby
