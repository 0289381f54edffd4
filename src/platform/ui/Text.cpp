#include "platform/ui/Text.h"

#include <array>

namespace tp {

Status FieldCodec<Text::Alignment>::Load(Text::Alignment& out, const nlohmann::json& j, LoadContext& ctx) {
  static constexpr std::array<const char*, 9> names = {"UpperLeft",  "UpperCenter",  "UpperRight",
                                                       "MiddleLeft", "MiddleCenter", "MiddleRight",
                                                       "LowerLeft",  "LowerCenter",  "LowerRight"};
  if (j.is_string())
    for (size_t i = 0; i < names.size(); ++i)
      if (j.get<std::string>() == names[i]) {
        out = static_cast<Text::Alignment>(i);
        return {};
      }
  return ctx.Fail("expected an alignment such as \"MiddleCenter\" or \"UpperLeft\"");
}

}  // namespace tp
