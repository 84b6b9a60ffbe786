#pragma once
// The status line of a thing as the to-do rows and the pile's cards write it: its
// status phrase, after its rhythm for a thing that comes back.

#include "Sorrelby/theme/TextRuns.h"
#include "Sorrelby/model/AppModelTypes.h"

namespace sorrelby::ThingLine {

// The status phrase in `tone`; with `showsRhythm`, for an interval, a season or a
// renewed anchor, first the "repeat" symbol, one space and the rhythm, and " · ", those
// three in the secondary tone.
TextRuns statusText(const AppModelTypes::Entry& entry, RunTone tone, bool showsRhythm);

// The rhythm before a status: the "repeat" symbol, one space and the rhythm, and " · ",
// all secondary; none for a thing that happens once.
TextRuns rhythmPrefix(const Rule& rule);

// coralText for a late thing (overdue and not snoozed), else `otherwise`.
RunTone statusTone(const Cycle& cycle, RunTone otherwise);

}  // namespace sorrelby::ThingLine
