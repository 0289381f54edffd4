#include "platform/assets/LoadContext.h"

#include "platform/core/SceneObject.h"

namespace tp {

std::string ObjectPathBelow(const SceneObject* root, const SceneObject* o) {
  std::string p;
  for (const SceneObject* at = o; at; at = at->Parent()) {
    p = p.empty() ? at->Name() : at->Name() + "/" + p;
    if (at == root) break;
  }
  return p;
}

Error LoadContext::Fail(const std::string& what) const {
  std::string key = !lazyKey_           ? key_
                    : keyField_.empty() ? std::string(keyType_)
                                        : std::string(keyType_) + "." + std::string(keyField_);
  for (auto& k : keyStack_) key += k;
  const std::string objectPath = pathAt_ ? ObjectPathBelow(pathRoot_, pathAt_) : objectPath_;
  std::string msg = file_ + ": " + (objectPath.empty() ? "<root>" : objectPath);
  if (!key.empty()) msg += ": " + key;
  msg += ": " + what;
  return Error{msg};
}

}  // namespace tp
