#pragma once
#include <string>
#include <string_view>
#include <vector>

namespace tp {

// Every device call a headless run makes, in order, as one line each
// ("audio.oneshot Sounds/CoinCollect 0.5"), for tests to read.
class CallLog {
 public:
  void Add(std::string line) { lines_.push_back(std::move(line)); }
  const std::vector<std::string>& Lines() const { return lines_; }
  void Clear() { lines_.clear(); }
  // Lines that start with `prefix`, in order.
  std::vector<std::string> With(std::string_view prefix) const {
    std::vector<std::string> out;
    for (auto& l : lines_)
      if (l.compare(0, prefix.size(), prefix) == 0) out.push_back(l);
    return out;
  }
  size_t Count(std::string_view prefix) const { return With(prefix).size(); }

 private:
  std::vector<std::string> lines_;
};

}  // namespace tp
