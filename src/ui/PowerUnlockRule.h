#pragma once
#include <string>

namespace tp {

// What unlocks a power in the store: reaching a level. Power n opens once the player's
// level is at least 2 × n (power 1 after the first completed level, then one every two
// levels). The unlock is written to the "Power_<n>_Unlocked" preference the store reads;
// nothing locks a power again.
class PowerUnlockRule {
 public:
  static int UnlockLevel(int powerId) { return 2 * powerId; }
  static std::string PreferenceKey(int powerId) { return "Power_" + std::to_string(powerId) + "_Unlocked"; }
  // Writes the unlock flag of every listed power the player's level has reached.
  static void Apply();
};

}  // namespace tp
