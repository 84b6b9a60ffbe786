#include "core/calendar/AgendaEvent.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>

#include "core/values/Hashing.h"

namespace sorrelby {

namespace {

// The texts and id of an event made apart from any listing.
struct OwnTexts {
  std::shared_ptr<const AgendaEvent::Texts> texts;
  std::string id;
};

// The first block of ids of a listing, and the most a later one doubles to.
constexpr std::size_t firstIdChunk = 4096;
constexpr std::size_t largestIdChunk = std::size_t{1} << 20;

}  // namespace

AgendaEventListing::Block::Block(std::size_t room)
    : texts(std::allocator<AgendaEvent::Texts>().allocate(room)), capacity(room), nextChunk(firstIdChunk) {}

AgendaEventListing::Block::~Block() {
  std::destroy_n(texts, count);
  std::allocator<AgendaEvent::Texts>().deallocate(texts, capacity);
}

AgendaEvent::AgendaEvent(Texts texts, std::string id) {
  auto own = std::make_shared<OwnTexts>(OwnTexts{std::make_shared<const Texts>(std::move(texts)), std::move(id)});
  id_ = own->id;
  texts_ = std::shared_ptr<const Texts>(own, own->texts.get());
}

const AgendaEvent::Texts& AgendaEvent::noTexts() noexcept {
  static const Texts none;
  return none;
}

AgendaEvent::Texts& AgendaEvent::edit() {
  auto texts = std::make_shared<Texts>(this->texts());
  Texts& editable = *texts;
  auto own = std::make_shared<OwnTexts>(OwnTexts{std::move(texts), std::string(id_)});
  id_ = own->id;
  texts_ = std::shared_ptr<const Texts>(own, own->texts.get());
  return editable;
}

void AgendaEvent::setId(std::string id) {
  // The new block holds the id and keeps the present texts (and their block) alive.
  std::shared_ptr<const Texts> shared = texts_ ? texts_ : std::make_shared<const Texts>();
  auto own = std::make_shared<OwnTexts>(OwnTexts{std::move(shared), std::move(id)});
  id_ = own->id;
  texts_ = std::shared_ptr<const Texts>(own, own->texts.get());
}

bool operator==(const AgendaEvent& a, const AgendaEvent& b) noexcept {
  return a.id_ == b.id_ && a.day == b.day && a.start == b.start && a.end == b.end && a.isAllDay == b.isAllDay &&
         a.calendarColor == b.calendarColor && a.occurrenceStart == b.occurrenceStart &&
         a.occurrenceEnd == b.occurrenceEnd && a.isEditable == b.isEditable && a.isRecurring == b.isRecurring &&
         a.isIntact == b.isIntact && (a.texts_ == b.texts_ || a.texts() == b.texts());
}

AgendaEventListing::AgendaEventListing(std::size_t eventCount)
    : block_(std::make_shared<Block>(eventCount)), texts_(block_->texts) {}

void AgendaEventListing::throwNoEvent() { throw std::out_of_range("no such event in the agenda listing"); }

void AgendaEventListing::throwFull() { throw std::length_error("agenda listing is full"); }

void AgendaEventListing::throwStranger() { throw std::invalid_argument("a piece of another agenda listing"); }

void AgendaEventListing::newChunk(std::size_t size) {
  // A new chunk; the ones before stay where they are, with the ids already written.
  const std::size_t chunk = std::max(size, block_->nextChunk);
  block_->nextChunk = std::min(block_->nextChunk * 2, largestIdChunk);
  block_->idChunks.push_back(std::make_unique_for_overwrite<char[]>(chunk));
  free_ = block_->idChunks.back().get();
  left_ = chunk;
}

std::string_view AgendaEventListing::write(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (const std::string_view part : parts) size += part.size();
  char* const text = room(size);
  char* to = text;
  for (const std::string_view part : parts) {
    copyText(to, part);
    to += part.size();
  }
  return {text, size};
}

AgendaEvent AgendaEventListing::piece(std::size_t event, std::initializer_list<std::string_view> idParts) {
  return AgendaEvent(std::shared_ptr<const AgendaEvent::Texts>(block_, &textsAt(event)), write(idParts));
}

AgendaEvent AgendaEventListing::piece(const AgendaEvent& like, std::initializer_list<std::string_view> idParts) {
  // The id's characters live as long as the block that `like` keeps alive.
  checkOwn(like);
  AgendaEvent piece = like;
  piece.id_ = write(idParts);
  return piece;
}

}  // namespace sorrelby

std::size_t std::hash<sorrelby::AgendaEvent>::operator()(const sorrelby::AgendaEvent& e) const noexcept {
  return sorrelby::detail::hashFields(e.id(), e.title(), e.day, e.start, e.end, e.isAllDay, e.calendarColor,
                                      e.eventIdentifier(), e.externalId(), e.occurrenceStart, e.occurrenceEnd,
                                      e.location(), e.calendarId(), e.isEditable, e.isRecurring, e.isIntact);
}
