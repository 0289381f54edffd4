#pragma once
#include <functional>
#include <string>

namespace tp {

// The hook the analytics client calls to subscribe to ad-impression reports. The game
// shows no ads, so it registers nothing and never calls back.
class GAMopubIntegration {
 public:
  static void ListenForImpressions(const std::function<void(std::string)>& callback);
};

}  // namespace tp
