#include "core/calendar/CopyPass.h"

#include <iterator>
#include <set>
#include <utility>

#include "core/calendar/CopyFollow.h"
#include "core/calendar/SystemAgenda.h"
#include "core/engine/RawText.h"
#include "core/values/JSONCoding.h"
#include "core/values/JSONValue.h"

namespace sorrelby::CopyPass {

namespace {

// The start day, and the start time unless the event is whole-day.
Moment momentOf(const Event& event) { return Moment{event.startDate, event.allDay ? std::nullopt : event.startTime}; }

Moment momentOf(const Copy& copy) { return Moment{copy.date, copy.time}; }

class Pass {
 public:
  Pass(SystemAgenda& agenda, const std::vector<Base>& bases, const Links& links, CalendarDate today)
      : agenda_(agenda), today_(today) {
    // When two bases share an id, the first one counts.
    for (const Base& base : bases) bases_.emplace(base.event.id, &base);
    report_.links = links;
  }

  void writePending(const std::map<std::string, std::string>& pending) {
    for (const auto& [id, calendarId] : pending) {
      const auto base = bases_.find(id);
      if (base == bases_.end()) continue;
      handled_.insert(id);
      writePending(id, *base->second, calendarId);
    }
  }

  void followBases() {
    for (const auto& [id, base] : bases_) {
      if (!handled_.contains(id)) follow(id, *base);
    }
  }

  void followLinksWithoutEvent() {
    for (auto it = report_.links.begin(); it != report_.links.end();) {
      const bool keep = bases_.contains(it->first) || followWithoutEvent(it->first, it->second);
      it = keep ? std::next(it) : report_.links.erase(it);
    }
  }

  Report report() && { return std::move(report_); }

 private:
  const Link* linkOf(const std::string& id) const {
    const auto link = report_.links.find(id);
    return link == report_.links.end() ? nullptr : &link->second;
  }

  void noteUid(const std::string& id, const Event& event, const std::optional<std::string>& uid) {
    if (uid && uid != event.copyUid) report_.uids[id] = *uid;
  }

  // Brings the copy of a pending event to the event's moment, or writes one.
  void writePending(const std::string& id, const Base& base, const std::string& calendarId) {
    const Event& event = base.event;
    const Moment moment = momentOf(event);
    const Link* link = linkOf(id);
    std::optional<std::string> staleCopy;
    if (event.copyUid) {
      const Found found =
          agenda_.findCopy(link ? link->localId : std::nullopt, link && link->uid ? link->uid : event.copyUid,
                           link ? link->calendarId : std::nullopt);
      if (found.copy) {
        const Copy& copy = *found.copy;
        if (momentOf(copy) == moment || agenda_.moveCopy(copy.localId, moment.date, moment.time)) {
          report_.links[id] =
              Link{copy.localId, copy.calendarId.value_or(calendarId),
                   copy.uid ? copy.uid : (link ? link->uid : std::nullopt), Agreement{moment, moment}, std::nullopt};
          noteUid(id, event, copy.uid);
          return;
        }
        // It cannot be moved: a new copy takes its place.
        staleCopy = copy.localId;
      }
    }
    const std::optional<Written> written = agenda_.writeCopy(event, calendarId);
    if (!written) {
      // Nothing replaces the old copy, if any: it stays, and so does its link.
      report_.unwritten.push_back(id);
      return;
    }
    report_.links[id] =
        Link{written->localId, written->calendarId, written->uid, Agreement{moment, moment}, std::nullopt};
    noteUid(id, event, written->uid);
    // The old copy is linked no more; left in place it would stay a duplicate for good.
    if (staleCopy && *staleCopy != written->localId) agenda_.removeCopy(*staleCopy);
  }

  // Lets the event or its copy follow the other, as the copy follow decides.
  void follow(const std::string& id, const Base& base) {
    const Event& event = base.event;
    const Link* oldLink = linkOf(id);
    if (!oldLink && !event.copyUid) return;
    const Found found = agenda_.findCopy(oldLink ? oldLink->localId : std::nullopt,
                                         event.copyUid ? event.copyUid : (oldLink ? oldLink->uid : std::nullopt),
                                         oldLink ? oldLink->calendarId : std::nullopt);
    Link link = oldLink ? *oldLink : Link{};
    link.gone.reset();
    if (found.copy) {
      const Copy& copy = *found.copy;
      link.localId = copy.localId;
      if (copy.calendarId) link.calendarId = copy.calendarId;
      if (copy.uid) link.uid = copy.uid;
      noteUid(id, event, copy.uid);
    }

    const Moment moment = momentOf(event);
    CopyFollow::Input input;
    input.today = today_;
    input.base = CopyFollow::Base{moment.date, moment.time, base.updatedAt, base.bookedOn};
    if (found.copy) input.copy = CopyFollow::Copy{found.copy->date, found.copy->time, found.copy->modifiedAt};
    input.last = oldLink ? oldLink->last : std::nullopt;
    input.calendarVisible = found.calendarVisible;
    const CopyFollow::Decision decision = CopyFollow::decide(input);

    using Kind = CopyFollow::Action::Kind;
    switch (decision.action.kind) {
      case Kind::moveCopy: {
        const Moment& target = *decision.action.moment;
        // On failure the old agreement stays, so that the next pass decides again.
        if (agenda_.moveCopy(found.copy->localId, target.date, target.time)) link.last = decision.last;
        break;
      }
      case Kind::moveBase:
        // The agreement follows once both sides show the same moment.
        report_.follows.push_back(Follow::of(Follow::Kind::moveBase, id, decision.action.moment));
        break;
      case Kind::deleteBase:
        report_.follows.push_back(Follow::of(Follow::Kind::deleteBase, id, std::nullopt));
        break;
      case Kind::none:
      case Kind::removeCopy:
        link.last = decision.last;
        break;
    }
    if (found.copy || oldLink) report_.links[id] = std::move(link);
  }

  // The link of an event the program no longer holds; false drops it.
  bool followWithoutEvent(const std::string& id, Link& link) {
    if (link.gone) {
      if (*link.gone < today_) return false;
      const Found found = agenda_.findCopy(link.localId, link.uid, link.calendarId);
      if (found.copy) report_.follows.push_back(Follow::of(Follow::Kind::copyBack, id, momentOf(*found.copy)));
      return true;
    }
    const Found found = agenda_.findCopy(link.localId, link.uid, link.calendarId);
    if (found.copy) {
      CopyFollow::Input input;
      input.today = today_;
      input.copy = CopyFollow::Copy{found.copy->date, found.copy->time, found.copy->modifiedAt};
      input.last = link.last;
      input.calendarVisible = found.calendarVisible;
      // A copy changed since the agreement stays in the calendar as an ordinary event.
      if (CopyFollow::decide(input).action.kind == CopyFollow::Action::Kind::removeCopy) {
        agenda_.removeCopy(found.copy->localId);
      }
      return false;
    }
    if (!link.last || link.last->booking.date < today_) return false;
    // A calendar that cannot be read tells nothing of the copy: keep the link as it
    // is, so that the copy is removed once it can be read again, rather than taken
    // for a vanished copy whose return would bring the deleted event back.
    if (!found.calendarVisible) return true;
    link = Link{link.localId, link.calendarId, link.uid, std::nullopt, link.last->booking.date};
    return true;
  }

  SystemAgenda& agenda_;
  CalendarDate today_;
  std::map<std::string, const Base*> bases_;
  std::set<std::string> handled_;
  Report report_;
};

}  // namespace

Follow Follow::of(Kind kind, std::string eventId, const std::optional<Moment>& moment) {
  return Follow{kind, std::move(eventId), moment ? std::optional(moment->date) : std::nullopt,
                moment ? moment->time : std::nullopt};
}

Report run(SystemAgenda& agenda, const std::vector<Base>& bases, const Links& links,
           const std::map<std::string, std::string>& pending, CalendarDate today) {
  Pass pass(agenda, bases, links, today);
  pass.writePending(pending);
  pass.followBases();
  pass.followLinksWithoutEvent();
  return std::move(pass).report();
}

std::string_view rawText(Follow::Kind kind) noexcept {
  switch (kind) {
    case Follow::Kind::moveBase:
      return "moveBase";
    case Follow::Kind::deleteBase:
      return "deleteBase";
    case Follow::Kind::copyBack:
      return "copyBack";
  }
  return "moveBase";
}

std::optional<Follow::Kind> followKindFromRawText(std::string_view text) {
  return detail::caseWithRawText(text, {Follow::Kind::moveBase, Follow::Kind::deleteBase, Follow::Kind::copyBack});
}

JSONValue toJSON(const Written& written) {
  JSONObject object;
  put(object, "localId", written.localId);
  put(object, "uid", written.uid);
  put(object, "calendarId", written.calendarId);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Written& out) {
  const JSONObject& object = json.asObject();
  out = Written{required<std::string>(object, "localId"), optional<std::string>(object, "uid"),
                required<std::string>(object, "calendarId")};
}

JSONValue toJSON(const Copy& copy) {
  JSONObject object;
  put(object, "localId", copy.localId);
  put(object, "uid", copy.uid);
  put(object, "calendarId", copy.calendarId);
  put(object, "date", copy.date);
  put(object, "time", copy.time);
  put(object, "modifiedAt", copy.modifiedAt);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Copy& out) {
  const JSONObject& object = json.asObject();
  out = Copy{required<std::string>(object, "localId"),    optional<std::string>(object, "uid"),
             optional<std::string>(object, "calendarId"), required<CalendarDate>(object, "date"),
             optional<std::string>(object, "time"),       optional<std::string>(object, "modifiedAt")};
}

JSONValue toJSON(const Found& found) {
  JSONObject object;
  put(object, "copy", found.copy);
  put(object, "calendarVisible", found.calendarVisible);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Found& out) {
  const JSONObject& object = json.asObject();
  out = Found{optional<Copy>(object, "copy"), required<bool>(object, "calendarVisible")};
}

JSONValue toJSON(const Link& link) {
  JSONObject object;
  put(object, "localId", link.localId);
  put(object, "calendarId", link.calendarId);
  put(object, "uid", link.uid);
  put(object, "last", link.last);
  put(object, "gone", link.gone);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Link& out) {
  const JSONObject& object = json.asObject();
  out = Link{optional<std::string>(object, "localId"), optional<std::string>(object, "calendarId"),
             optional<std::string>(object, "uid"), optional<Agreement>(object, "last"),
             optional<CalendarDate>(object, "gone")};
}

JSONValue toJSON(const Base& base) {
  JSONObject object;
  put(object, "event", base.event);
  put(object, "updatedAt", base.updatedAt);
  put(object, "bookedOn", base.bookedOn);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Base& out) {
  const JSONObject& object = json.asObject();
  out = Base{required<Event>(object, "event"), required<std::string>(object, "updatedAt"),
             optional<CalendarDate>(object, "bookedOn")};
}

JSONValue toJSON(Follow::Kind kind) { return JSONValue(rawText(kind)); }

void fromJSON(const JSONValue& json, Follow::Kind& out) {
  out = detail::decodeRawText(json, &followKindFromRawText, "follow kind");
}

JSONValue toJSON(const Follow& follow) {
  JSONObject object;
  put(object, "kind", follow.kind);
  put(object, "eventId", follow.eventId);
  put(object, "date", follow.date);
  put(object, "time", follow.time);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Follow& out) {
  const JSONObject& object = json.asObject();
  out = Follow{required<Follow::Kind>(object, "kind"), required<std::string>(object, "eventId"),
               optional<CalendarDate>(object, "date"), optional<std::string>(object, "time")};
}

JSONValue toJSON(const Report& report) {
  JSONObject object;
  put(object, "links", report.links);
  put(object, "uids", report.uids);
  put(object, "follows", report.follows);
  put(object, "unwritten", report.unwritten);
  return JSONValue(std::move(object));
}

void fromJSON(const JSONValue& json, Report& out) {
  const JSONObject& object = json.asObject();
  out =
      Report{required<Links>(object, "links"), required<std::map<std::string, std::string>>(object, "uids"),
             required<std::vector<Follow>>(object, "follows"), required<std::vector<std::string>>(object, "unwritten")};
}

}  // namespace sorrelby::CopyPass
