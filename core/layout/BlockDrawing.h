#pragma once
// The drawing numbers of agenda blocks, as the block-shapes file "blocks.json" gives them:
// the cloud outline and opacities of a planned block, and the opacities of a done block.

#include "core/layout/Cloud.h"

namespace sorrelby {

class JSONValue;

struct BlockDrawing {
  struct Planned {
    CloudSpec cloud;
    double lineOpacity = 0;
    double fillOpacity = 0;

    friend bool operator==(const Planned&, const Planned&) = default;
  };

  struct Done {
    double fillOpacity = 0;
    double stripeOpacity = 0;

    friend bool operator==(const Done&, const Done&) = default;
  };

  Planned planned;
  Done done;

  friend bool operator==(const BlockDrawing&, const BlockDrawing&) = default;
};

// Read only. Every key is required and every number a JSON number; other keys are ignored.
// "planned" holds the five keys of the cloud ("sides", "bump", "spacing", "cornerRadius",
// "line") directly, beside "lineOpacity" and "fillOpacity": a cloud nested under a key of its
// own leaves them missing, and fails.
void fromJSON(const JSONValue& json, BlockDrawing::Planned& out);
void fromJSON(const JSONValue& json, BlockDrawing::Done& out);
void fromJSON(const JSONValue& json, BlockDrawing& out);

}  // namespace sorrelby
