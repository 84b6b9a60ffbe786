#include "core/layout/BlockDrawing.h"

#include "core/values/JSONCoding.h"

namespace sorrelby {

void fromJSON(const JSONValue& json, BlockDrawing::Planned& out) {
  const JSONObject& o = json.asObject();
  out = BlockDrawing::Planned{decodeAs<CloudSpec>(json), required<double>(o, "lineOpacity"),
                              required<double>(o, "fillOpacity")};
}

void fromJSON(const JSONValue& json, BlockDrawing::Done& out) {
  const JSONObject& o = json.asObject();
  out = BlockDrawing::Done{required<double>(o, "fillOpacity"), required<double>(o, "stripeOpacity")};
}

void fromJSON(const JSONValue& json, BlockDrawing& out) {
  const JSONObject& o = json.asObject();
  out = BlockDrawing{required<BlockDrawing::Planned>(o, "planned"), required<BlockDrawing::Done>(o, "done")};
}

}  // namespace sorrelby
