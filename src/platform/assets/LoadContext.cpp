#include "platform/assets/LoadContext.h"

namespace tp {

Error LoadContext::Fail(const std::string& what) const {
  std::string key = key_;
  for (auto& k : keyStack_) key += k;
  std::string msg = file_ + ": " + (objectPath_.empty() ? "<root>" : objectPath_);
  if (!key.empty()) msg += ": " + key;
  msg += ": " + what;
  return Error{msg};
}

}  // namespace tp
