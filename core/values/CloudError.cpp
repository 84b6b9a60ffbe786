#include "core/values/CloudError.h"

namespace sorrelby {

CloudError::CloudError(std::string code, std::int64_t status, std::optional<std::int64_t> retryAfter)
    : code_(std::move(code)), status_(status), retryAfter_(retryAfter) {
  what_ = code_ + " (" + std::to_string(status_);
  if (retryAfter_) what_ += ", retry after " + std::to_string(*retryAfter_) + " s";
  what_ += ")";
}

}  // namespace sorrelby
