#include "profile/ProfileDocuments.h"

#include <charconv>
#include <cstring>
#include <limits>
#include <string>

namespace tp {

std::optional<int> ParseDecimal(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || (text.front() == '-' && text.size() == 1)) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int SaturatingAdd(int a, int b) {
  long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

std::vector<pugi::xml_node> Descendants(pugi::xml_node root, const char* name) {
  struct Walker : pugi::xml_tree_walker {
    const char* name;
    std::vector<pugi::xml_node> found;
    bool for_each(pugi::xml_node& n) override {
      if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0) found.push_back(n);
      return true;
    }
  } walker;
  walker.name = name;
  root.traverse(walker);
  return walker.found;
}

pugi::xml_node ChildOrAdd(pugi::xml_node parent, const char* name) {
  pugi::xml_node n = parent.child(name);
  return n ? n : parent.append_child(name);
}

pugi::xml_attribute AttributeOrAdd(pugi::xml_node node, const char* name) {
  pugi::xml_attribute a = node.attribute(name);
  return a ? a : node.append_attribute(name);
}

namespace {

Status CheckNumber(const pugi::xml_node& node, const char* attribute) {
  pugi::xml_attribute a = node.attribute(attribute);
  if (!a) return Error{std::string("<") + node.name() + "> has no \"" + attribute + "\""};
  if (!ParseDecimal(a.value()))
    return Error{std::string("<") + node.name() + " " + attribute + "=\"" + a.value() + "\"> is not a decimal integer"};
  return {};
}

}  // namespace

Status ValidateUserDocument(const pugi::xml_document& doc) {
  pugi::xml_node root = doc.document_element();
  if (!root) return Error{"there is no root element"};
  for (const char* name :
       {"CoinValue", "UserLevel", "PlayerNetID", "PlayerDressID", "DanceAnimationID", "PlayerCharacterID"}) {
    if (pugi::xml_node n = root.child(name))
      if (Status s = CheckNumber(n, "value"); !s) return s;
  }
  for (pugi::xml_node p : Descendants(root, "Power"))
    for (const char* a : {"id", "value", "PowerValue"})
      if (Status s = CheckNumber(p, a); !s) return s;
  return {};
}

Status ValidateLevelDocument(const pugi::xml_document& doc) {
  pugi::xml_node root = doc.document_element();
  if (!root) return Error{"there is no root element"};
  for (pugi::xml_node level : Descendants(root, "level")) {
    for (const char* a : {"LevelNo", "ObjectCount"})
      if (Status s = CheckNumber(level, a); !s) return s;
    pugi::xml_attribute types = level.attribute("ObjectType");
    if (!types)
      return Error{"<level LevelNo=\"" + std::string(level.attribute("LevelNo").value()) + "\"> has no \"ObjectType\""};
    std::string_view list = types.value();
    size_t start = 0;
    while (true) {
      size_t comma = list.find(',', start);
      std::string_view piece =
          list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
      if (!ParseDecimal(piece))
        return Error{"<level ObjectType=\"" + std::string(list) + "\"> holds \"" + std::string(piece) +
                     "\", which is not a decimal integer"};
      if (comma == std::string_view::npos) break;
      start = comma + 1;
    }
  }
  return {};
}

}  // namespace tp
