#pragma once
// The JSON form of a booking link, as "agenda.bookingLinks" keeps it by occurrence id:
// {"eventId", "calendarId"?, "last"?: {"booking": moment, "event": moment},
//  "deleted"?: {"uid"?, "until": day text}}; a moment is {"date", "time"?}.
// Absent members write no key; other keys are ignored when reading; a link without
// "eventId" does not read (DecodingError).

#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby {

class JSONValue;

JSONValue toJSON(const AppModelTypes::BookingLink& link);
void fromJSON(const JSONValue& json, AppModelTypes::BookingLink& out);
JSONValue toJSON(const AppModelTypes::BookingLink::Deleted& deleted);
void fromJSON(const JSONValue& json, AppModelTypes::BookingLink::Deleted& out);

}  // namespace sorrelby
