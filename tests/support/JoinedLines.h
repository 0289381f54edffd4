#pragma once
// Lines (a report's, a validator's errors) as one text, for searching and for failure messages.
#include <string>
#include <vector>

namespace tp::test {

inline std::string Joined(const std::vector<std::string>& lines) {
  std::string all;
  for (const auto& l : lines) all += l + "\n";
  return all;
}

}  // namespace tp::test
