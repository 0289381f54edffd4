/*
 * Holds the codec parts that need no template: the shared reader for lists of numbers, and the
 * colour loader, which takes hexadecimal text itself and leaves lists to that reader.
 */
#include "platform/assets/FieldCodec.h"

#include <charconv>

namespace tp {

// Accepts minN to n numbers and leaves the missing tail of `out` alone, so the caller must preset
// it. Numbers read before a bad one stay written.
Status detail::ReadFloats(const nlohmann::json& j, LoadContext& ctx, float* out, size_t n, size_t minN) {
  if (!j.is_array() || j.size() < minN || j.size() > n)
    return ctx.Fail("expected a list of " + std::to_string(n) + " numbers");
  for (size_t i = 0; i < j.size(); ++i) {
    if (!j[i].is_number()) return ctx.Fail("expected a list of " + std::to_string(n) + " numbers");
    out[i] = j[i].get<float>();
    if (!std::isfinite(out[i])) return ctx.Fail("number is not finite");
  }
  return {};
}

Status FieldCodec<Color>::Load(Color& out, const nlohmann::json& j, LoadContext& ctx) {
  if (j.is_string()) {
    std::string s = j.get<std::string>();
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
      return ctx.Fail("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\"");
    // Alpha starts at 1, so "#RRGGBB" and [r, g, b] come out opaque.
    float c[4] = {1, 1, 1, 1};
    for (size_t i = 0; i < (s.size() - 1) / 2; ++i) {
      unsigned v = 0;
      auto [p, ec] = std::from_chars(s.data() + 1 + 2 * i, s.data() + 3 + 2 * i, v, 16);
      // The end check catches a pair such as "1G", where parsing stops after one good digit
      // without an error. A full pair "80" gives 128 / 255, about 0.502.
      if (ec != std::errc() || p != s.data() + 3 + 2 * i) return ctx.Fail("expected hexadecimal digits in the colour");
      c[i] = static_cast<float>(v) / 255.0f;
    }
    out = {c[0], c[1], c[2], c[3]};
    return {};
  }
  float c[4] = {1, 1, 1, 1};
  Status s = detail::ReadFloats(j, ctx, c, 4, 3);
  if (s) out = {c[0], c[1], c[2], c[3]};
  return s;
}

}  // namespace tp
