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

// A stored document is only taken when it has everything the profile reads from it: the
// root's six item children with their values and owned-id lists, complete power records,
// a level from 1, and every number a decimal integer. Otherwise the file counts as damaged
// rather than loading defaults in place of the player's progress.
Status ValidateUserDocument(const pugi::xml_document& doc);
Status ValidateLevelDocument(const pugi::xml_document& doc);

// Data documents are a few levels deep; a deeper one is damage (and indented saving costs
// the square of the depth), so it is refused at load.
inline constexpr int kMaxDocumentDepth = 16;
// Error when an element lies more than `maxDepth` levels below the document.
Status CheckDepth(const pugi::xml_document& doc, int maxDepth = kMaxDocumentDepth);

// The integrity check of a saved text: the document's text followed by one comment that
// holds its SHA-256 (other XML readers skip the comment).
std::string WithDigest(std::string text);
struct DigestSplit {
  enum class Kind { Intact, Legacy, Damaged } kind;
  std::string_view body;  // the document's text, without the check
};
// Intact: the check matches. Legacy: a text saved before checks were written (it ends with
// the document and holds no check). Damaged: anything else.
DigestSplit SplitDigest(std::string_view text);

// The named child or attribute, added when missing, so a change never needs a template.
pugi::xml_node ChildOrAdd(pugi::xml_node parent, const char* name);
pugi::xml_attribute AttributeOrAdd(pugi::xml_node node, const char* name);

// Saturating sums, so a huge balance cannot wrap round to a negative one.
int SaturatingAdd(int a, int b);

}  // namespace tp
