#pragma once
// One system calendar event as the agenda shows it: either one day's piece of an
// event (the agenda and the week grid) or one whole occurrence (the year view).
//
// A piece holds its day, minutes and the event's plain values itself; its texts
// (its id and the event's title, identifiers, location and calendar) live in a
// block that it shares: a listing keeps the texts of all its events and the ids of
// all its pieces in one block (AgendaEventListing), so that making, copying and
// dropping a piece allocates nothing. A piece keeps its block alive: it stays valid
// after its listing is gone. A shared block is never changed: `edit()` and `setId`
// give the piece texts of its own first.

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <functional>
#include <initializer_list>
#include <memory>
#include <new>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "core/calendar/DisplayColor.h"
#include "core/values/CalendarDate.h"
#include "core/values/Instant.h"
#include "core/values/WallTime.h"

namespace sorrelby {

class AgendaEventListing;

class AgendaEvent {
 public:
  // The texts of an event, the same in each of its pieces.
  struct Texts {
    std::string title;
    // The store's identifier of the event. With `occurrenceStart` it names one
    // occurrence of a repeating event.
    std::string eventIdentifier;
    // The uid that other devices and invitations share; absent when missing or empty.
    std::optional<std::string> externalId;
    std::optional<std::string> location;
    // The event's calendar ("" without one): the key by which the agenda hides a calendar.
    std::string calendarId;

    friend bool operator==(const Texts&, const Texts&) = default;
  };

  // Empty texts and id.
  AgendaEvent() = default;
  // An event with texts of its own.
  explicit AgendaEvent(Texts texts, std::string id = {});

  // Identity in lists: event identifier, "-", start seconds, and for a day's piece
  // "-" and the day as year-month-day text.
  std::string_view id() const noexcept { return id_; }
  const std::string& title() const noexcept { return texts().title; }
  const std::string& eventIdentifier() const noexcept { return texts().eventIdentifier; }
  const std::optional<std::string>& externalId() const noexcept { return texts().externalId; }
  const std::optional<std::string>& location() const noexcept { return texts().location; }
  const std::string& calendarId() const noexcept { return texts().calendarId; }
  const Texts& texts() const noexcept { return texts_ ? *texts_ : noTexts(); }

  // The texts to change, this piece's own (shared ones are copied first, so that the
  // change reaches no other piece). The reference holds until the piece is copied,
  // changed again or dropped.
  Texts& edit();
  // Gives the piece another id; its texts stay shared.
  void setId(std::string id);

  // The day of this piece, or the start day of a whole occurrence.
  CalendarDate day;
  // Minute at which the piece starts on `day` (0 when the event began earlier).
  WallTime start;
  // Minute at which the piece ends on `day`, 1440 when it runs to midnight; for a
  // whole occurrence the minute of its end on whatever day that falls (so it may
  // be smaller than `start`).
  WallTime end;
  bool isAllDay = false;
  // The colour of the event's calendar.
  DisplayColor calendarColor;
  // This occurrence's start and end, the same in every piece of the event.
  Instant occurrenceStart;
  Instant occurrenceEnd;
  // The calendar allows content modifications.
  bool isEditable = false;
  // The event has recurrence rules.
  bool isRecurring = false;
  // The event's file was read line for line as written; one that was not is
  // left as it is (never edited, moved or removed from here).
  bool isIntact = true;

  // Every field, the texts by value.
  friend bool operator==(const AgendaEvent& a, const AgendaEvent& b) noexcept;

 private:
  friend class AgendaEventListing;
  AgendaEvent(std::shared_ptr<const Texts> texts, std::string_view id) : texts_(std::move(texts)), id_(id) {}

  static const Texts& noTexts() noexcept;

  // Points at the texts; owns the block that holds them and the id's characters.
  std::shared_ptr<const Texts> texts_;
  std::string_view id_;
};

// The pieces of one listing. The texts of its events and the ids of its pieces are
// kept in one block the pieces share; the block lives as long as its last piece.
class AgendaEventListing {
 public:
  // Room for the texts of up to `eventCount` events.
  explicit AgendaEventListing(std::size_t eventCount);
  AgendaEventListing(const AgendaEventListing&) = delete;
  AgendaEventListing& operator=(const AgendaEventListing&) = delete;

  // Keeps the texts of the next event and gives its number; throws std::length_error
  // beyond the room asked for.
  std::size_t addEvent(AgendaEvent::Texts&& texts) {
    return addEventMadeBy([&] { return std::move(texts); });
  }
  // The same, with empty texts for the caller to fill in place (until the next event).
  AgendaEvent::Texts& addEvent() { return texts_[addEventMadeBy([] { return AgendaEvent::Texts{}; })]; }
  // The same, the texts made in place from these (in the order of Texts' fields).
  std::size_t addEvent(std::string&& title, std::string&& eventIdentifier, std::optional<std::string>&& externalId,
                       std::optional<std::string>&& location, std::string&& calendarId) {
    return addEventMadeBy([&] {
      return AgendaEvent::Texts{std::move(title), std::move(eventIdentifier), std::move(externalId),
                                std::move(location), std::move(calendarId)};
    });
  }
  // The same, the texts those that `make` gives, made straight in their place (no copy
  // or move of them). When `make` throws, no event is added.
  template <class Make>
  std::size_t addEventMadeBy(Make&& make) {
    if (count_ == block_->capacity) throwFull();
    ::new (static_cast<void*>(texts_ + count_)) AgendaEvent::Texts(std::forward<Make>(make)());
    block_->count = ++count_;
    return count_ - 1;
  }
  std::size_t eventCount() const noexcept { return count_; }
  const AgendaEvent::Texts& texts(std::size_t event) const { return textsAt(event); }
  // A piece of the event of that number with no plain values yet, its id the parts
  // written one after another.
  AgendaEvent piece(std::size_t event, std::initializer_list<std::string_view> idParts);
  // Another piece of the same event as `like`, a piece of this listing: its texts and
  // plain values, with an id of its own. Throws std::invalid_argument for a piece of
  // another listing.
  AgendaEvent piece(const AgendaEvent& like, std::initializer_list<std::string_view> idParts);
  // The same two made at the end of `list`, with the parts of the id given one by one
  // (each a std::string_view or convertible to one): written without a loop over a
  // list, and no copy of the piece on the way, for listings of thousands of pieces.
  template <class... Parts>
  [[gnu::always_inline]] AgendaEvent& addPiece(std::vector<AgendaEvent>& list, std::size_t event,
                                               const Parts&... idParts) {
    const AgendaEvent::Texts& texts = textsAt(event);
    const std::string_view id = writeParts(std::string_view(idParts)...);
    AgendaEvent& piece = list.emplace_back();
    piece.texts_ = std::shared_ptr<const AgendaEvent::Texts>(block_, &texts);
    piece.id_ = id;
    return piece;
  }
  template <class... Parts>
  [[gnu::always_inline]] AgendaEvent& addPiece(std::vector<AgendaEvent>& list, const AgendaEvent& like,
                                               const Parts&... idParts) {
    checkOwn(like);
    const std::string_view id = writeParts(std::string_view(idParts)...);
    AgendaEvent& piece = list.emplace_back(like);
    piece.id_ = id;
    return piece;
  }

 private:
  // What the pieces share: the texts of the events, made one by one in storage that
  // never moves, and the chunks of the ids.
  struct Block {
    explicit Block(std::size_t capacity);
    ~Block();
    Block(const Block&) = delete;
    Block& operator=(const Block&) = delete;

    AgendaEvent::Texts* const texts;
    const std::size_t capacity;
    // The texts made so far, the first ones.
    std::size_t count = 0;
    std::vector<std::unique_ptr<char[]>> idChunks;
    std::size_t nextChunk;
  };
  // The parts written one after another in the block.
  std::string_view write(std::initializer_list<std::string_view> parts);
  template <class... Views>
  [[gnu::always_inline]] std::string_view writeParts(Views... parts) {
    const std::size_t size = (std::size_t{0} + ... + parts.size());
    char* const text = room(size);
    char* to = text;
    ((copyText(to, parts), to += parts.size()), ...);
    return {text, size};
  }
  // Room for `size` characters in the current chunk of ids, else in a new one.
  char* room(std::size_t size) {
    if (size > left_) newChunk(size);
    char* const text = free_;
    free_ += size;
    left_ -= size;
    return text;
  }
  void newChunk(std::size_t size);
  // Copies the characters of `part` to `to`. The parts of ids are short: up to 32
  // characters go as two overlapping copies of a fixed size, without a call.
  [[gnu::always_inline]] static void copyText(char* to, std::string_view part) noexcept {
    const char* from = part.data();
    const std::size_t size = part.size();
    if (size > 32) {
      std::memcpy(to, from, size);
    } else if (size >= 16) {
      std::memcpy(to, from, 16);
      std::memcpy(to + size - 16, from + size - 16, 16);
    } else if (size >= 8) {
      std::memcpy(to, from, 8);
      std::memcpy(to + size - 8, from + size - 8, 8);
    } else if (size >= 4) {
      std::memcpy(to, from, 4);
      std::memcpy(to + size - 4, from + size - 4, 4);
    } else if (size > 0) {
      to[0] = from[0];
      to[size / 2] = from[size / 2];
      to[size - 1] = from[size - 1];
    }
  }
  const AgendaEvent::Texts& textsAt(std::size_t event) const {
    if (event >= count_) throwNoEvent();
    return texts_[event];
  }
  [[noreturn]] static void throwNoEvent();
  [[noreturn]] static void throwFull();
  // Throws std::invalid_argument for a piece of another listing.
  void checkOwn(const AgendaEvent& piece) const {
    if (piece.texts_.owner_before(block_) || block_.owner_before(piece.texts_)) throwStranger();
  }
  [[noreturn]] static void throwStranger();

  std::shared_ptr<Block> block_;
  // The block's texts and how many there are.
  AgendaEvent::Texts* texts_ = nullptr;
  std::size_t count_ = 0;
  char* free_ = nullptr;
  std::size_t left_ = 0;
};

}  // namespace sorrelby

// Every field, the texts by value.
template <>
struct std::hash<sorrelby::AgendaEvent> {
  std::size_t operator()(const sorrelby::AgendaEvent& event) const noexcept;
};
