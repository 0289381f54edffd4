#pragma once
#include <optional>
#include <string_view>
#include <vector>

#include <pugixml.hpp>

#include "platform/core/Result.h"

namespace tp {

// Strict decimal integers of the data files: an optional sign and digits, nothing else,
// within int. "12abc", " 12" and "" are not numbers.
std::optional<int> ParseDecimal(std::string_view text);

// Every element named `name` below `root` (not `root` itself), in document order.
std::vector<pugi::xml_node> Descendants(pugi::xml_node root, const char* name);

// A stored document is only taken when every number the profile reads from it is a decimal
// integer; otherwise the file counts as unreadable rather than loading other numbers.
Status ValidateUserDocument(const pugi::xml_document& doc);
Status ValidateLevelDocument(const pugi::xml_document& doc);

// The named child or attribute, added when missing, so a change never needs a template.
pugi::xml_node ChildOrAdd(pugi::xml_node parent, const char* name);
pugi::xml_attribute AttributeOrAdd(pugi::xml_node node, const char* name);

// Saturating sums, so a huge balance cannot wrap round to a negative one.
int SaturatingAdd(int a, int b);

}  // namespace tp
