#include "core/cloud/ErrorBody.h"

#include "core/cloud/HttpTransport.h"
#include "core/values/JSONCoding.h"

namespace sorrelby {

std::optional<ErrorBody> ErrorBody::read(std::string_view bytes) {
  try {
    const JSONValue body = JSONValue::parse(bytes, HttpTransport::maxAnswerValues);
    const JSONValue error = required<JSONValue>(body.asObject(), "error");
    return ErrorBody{{required<std::string>(error.asObject(), "code")}};
  } catch (const DecodingError&) {
    return std::nullopt;
  }
}

}  // namespace sorrelby
