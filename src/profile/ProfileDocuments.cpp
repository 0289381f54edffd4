/*
 * Turns stored XML text into something the profile can rely on, and back. On load, UserProfile
 * passes deciphered text through SplitDigest, parses the body, runs CheckDepth and then one of the
 * two validators; on save, WithDigest adds the check before the text is enciphered. The validators
 * stop at the first problem and return it as an Error naming the element, which makes the loader
 * turn to its backup or template. ParseDecimal decides what counts as a number, for the validators
 * and for the code that later reads the values. No state is kept between calls.
 */
#include "profile/ProfileDocuments.h"

#include <openssl/evp.h>

#include <charconv>
#include <cstring>
#include <limits>
#include <string>

namespace tp {

// The leading plus is stripped by hand because std::from_chars accepts only a minus sign.
std::optional<int> ParseDecimal(std::string_view text) {
  if (!text.empty() && text.front() == '+') text.remove_prefix(1);
  if (text.empty() || (text.front() == '-' && text.size() == 1)) return std::nullopt;
  int value = 0;
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
  // Both tests are needed: ec catches overflow such as "2147483648", while the end test catches
  // "12abc", where from_chars succeeds with 12 and stops at the 'a'.
  if (ec != std::errc() || end != text.data() + text.size()) return std::nullopt;
  return value;
}

int SaturatingAdd(int a, int b) {
  // Widened before adding, since overflow of a signed int is undefined: 2147483647 + 1 becomes
  // 2147483648 here and is then clamped to 2147483647.
  long long sum = static_cast<long long>(a) + b;
  if (sum > std::numeric_limits<int>::max()) return std::numeric_limits<int>::max();
  if (sum < std::numeric_limits<int>::min()) return std::numeric_limits<int>::min();
  return static_cast<int>(sum);
}

// The nodes returned are handles into the document's tree, so they must not be used after the
// document is destroyed.
std::vector<pugi::xml_node> Descendants(pugi::xml_node root, const char* name) {
  struct Walker : pugi::xml_tree_walker {
    const char* name;
    std::vector<pugi::xml_node> found;
    bool for_each(pugi::xml_node& n) override {
      if (n.type() == pugi::node_element && std::strcmp(n.name(), name) == 0) found.push_back(n);
      // Returning false would end the whole traversal, not just skip this node's children.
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

// An empty list passes, meaning nothing is owned, but an empty piece does not: "3,7" yields "3"
// and "7", while "3," fails on the empty text after the comma.
Status CheckIdList(const pugi::xml_node& node, const char* attribute) {
  pugi::xml_attribute a = node.attribute(attribute);
  if (!a) return Error{std::string("<") + node.name() + "> has no \"" + attribute + "\""};
  std::string_view list = a.value();
  for (size_t start = 0; !list.empty();) {
    size_t comma = list.find(',', start);
    std::string_view piece =
        list.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
    if (!ParseDecimal(piece))
      return Error{std::string("<") + node.name() + " " + attribute + "=\"" + std::string(list) + "\"> holds \"" +
                   std::string(piece) + "\", which is not a decimal integer"};
    if (comma == std::string_view::npos) break;
    start = comma + 1;
  }
  return {};
}

}  // namespace

Status ValidateUserDocument(const pugi::xml_document& doc) {
  pugi::xml_node root = doc.document_element();
  if (!root) return Error{"there is no root element"};
  // UserLevel has to pass here first: the range test after the loop dereferences ParseDecimal's
  // result without checking it.
  for (const char* name : {"CoinValue", "UserLevel"}) {
    pugi::xml_node n = root.child(name);
    if (!n) return Error{std::string("<") + name + "> is missing"};
    if (Status s = CheckNumber(n, "value"); !s) return s;
  }
  // Level 0 or below spawns no level, ever.
  if (*ParseDecimal(root.child("UserLevel").attribute("value").value()) < 1)
    return Error{"<UserLevel value=\"" + std::string(root.child("UserLevel").attribute("value").value()) +
                 "\"> is below 1"};
  // Each element is paired with the attribute listing its owned ids. The spellings are those of
  // the stored files, so changing one here would make existing saves count as damaged.
  const std::pair<const char*, const char*> items[] = {{"PlayerNetID", "OwenedNets"},
                                                       {"PlayerDressID", "OwenedDresses"},
                                                       {"DanceAnimationID", "OwenedAnimations"},
                                                       {"PlayerCharacterID", "OwenedCharacters"}};
  for (auto [name, owned] : items) {
    pugi::xml_node n = root.child(name);
    if (!n) return Error{std::string("<") + name + "> is missing"};
    if (Status s = CheckNumber(n, "value"); !s) return s;
    if (Status s = CheckIdList(n, owned); !s) return s;
  }
  std::vector<pugi::xml_node> powers = Descendants(root, "Power");
  if (powers.empty()) return Error{"there are no <Power> records"};
  for (pugi::xml_node p : powers) {
    // "Size" is not required: LoadUserData fills in a missing one from the built-in template, so
    // older saves still load.
    for (const char* a : {"id", "value", "PowerValue"})
      if (Status s = CheckNumber(p, a); !s) return s;
    if (!p.attribute("Desc"))
      return Error{"<Power id=\"" + std::string(p.attribute("id").value()) + "\"> has no \"Desc\""};
  }
  return {};
}

// A document without any level elements passes; only the levels present are checked.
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
    // Unlike CheckIdList, this loop also runs for an empty list and rejects it. LoadLevelData
    // would otherwise turn the unreadable piece into object id 0.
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

Status CheckDepth(const pugi::xml_document& doc, int maxDepth) {
  // Walked with a loop, not recursion: the document may be the deep one.
  int depth = 0;
  // depth counts the steps down from the root element, which has depth 0, hence the + 1. With a
  // limit of 16, an element at depth 15 passes and one at depth 16 is refused. Text and comments
  // are walked but not held to the limit.
  for (pugi::xml_node n = doc.first_child(); n;) {
    if (n.type() == pugi::node_element && depth + 1 > maxDepth)
      return Error{"elements nest deeper than " + std::to_string(maxDepth) + " levels"};
    if (n.first_child()) {
      n = n.first_child();
      ++depth;
      continue;
    }
    // Climbs from a finished branch to the nearest ancestor with a sibling left to visit, lowering
    // depth at each step; reaching the document means the walk is complete.
    while (n && !n.next_sibling()) {
      n = n.parent();
      --depth;
      if (n == doc) return {};
    }
    if (n) n = n.next_sibling();
  }
  return {};
}

namespace {
// Part of the saved format: if either marker changed, files already written would be classed as
// Damaged.
constexpr std::string_view kDigestOpen = "<!--tidepath sha256 ";
constexpr std::string_view kDigestClose = "-->";

// Gives 64 lowercase digits, two per byte with the high half first, so 0x3f becomes "3f".
// SplitDigest compares them as text, so the case matters.
std::string Sha256Hex(std::string_view text) {
  unsigned char md[EVP_MAX_MD_SIZE];
  unsigned int n = 0;
  EVP_Digest(text.data(), text.size(), md, &n, EVP_sha256(), nullptr);
  static constexpr char kHex[] = "0123456789abcdef";
  std::string hex;
  for (unsigned i = 0; i < n; ++i) {
    hex += kHex[md[i] >> 4];
    hex += kHex[md[i] & 15];
  }
  return hex;
}

std::string_view TrimEnd(std::string_view t) {
  while (!t.empty() && (t.back() == '\n' || t.back() == '\r' || t.back() == ' ' || t.back() == '\t'))
    t.remove_suffix(1);
  return t;
}
}  // namespace

std::string WithDigest(std::string text) {
  // Taken before anything is appended, so the hash covers exactly the bytes ahead of the comment.
  std::string digest = Sha256Hex(text);
  text.append(kDigestOpen).append(digest).append(kDigestClose).append("\n");
  return text;
}

// The returned body is a view into the caller's text and lasts only as long as that text does.
DigestSplit SplitDigest(std::string_view text) {
  const std::string_view trimmed = TrimEnd(text);
  // The last marker is the one that counts, because the document may hold comments of its own.
  size_t at = trimmed.rfind(kDigestOpen);
  if (at == std::string_view::npos) {
    // A save from before the check ends with its root element's closing. A damaged check
    // leaves "tidepath sha256" or the comment's end behind, so neither passes for old.
    const bool legacy = trimmed.find("tidepath sha256") == std::string_view::npos && !trimmed.ends_with(kDigestClose);
    return {legacy ? DigestSplit::Kind::Legacy : DigestSplit::Kind::Damaged, text};
  }
  // Cut from the untrimmed text, since whitespace before the check was hashed too; the offset fits
  // both views because trimming only shortens the end.
  std::string_view body = text.substr(0, at);
  std::string_view rest = trimmed.substr(at + kDigestOpen.size());
  // ends_with must be tested first, or the size subtraction could wrap round on a short remainder.
  const bool intact =
      rest.ends_with(kDigestClose) && rest.substr(0, rest.size() - kDigestClose.size()) == Sha256Hex(body);
  // The body is returned even on a mismatch: ParseXML still uses it for a plain file edited by
  // hand.
  return {intact ? DigestSplit::Kind::Intact : DigestSplit::Kind::Damaged, body};
}

}  // namespace tp
