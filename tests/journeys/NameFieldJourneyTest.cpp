// The name field: a new player's default name is only a placeholder, so typing starts a name;
// a name the player typed stays in the field, to be edited where it ends.
#include "JourneySupport.h"

namespace tp::journey {
namespace {

constexpr const char* kField = "Canvas/Screens/StartScreen/NameField";

class NameField : public Journey {
 protected:
  std::string Typed() { return TextOf(std::string(kField) + "/Text"); }
  bool PlaceholderShown() { return Visible(std::string(kField) + "/Placeholder"); }
  std::string Placeholder() { return TextOf(std::string(kField) + "/Placeholder"); }
};

TEST_F(NameField, TheDefaultNameIsAPlaceholderAndAnOwnNameIsKept) {
  Launch();
  ASSERT_TRUE(Showing("StartScreen"));
  EXPECT_EQ(Typed(), "");
  EXPECT_TRUE(PlaceholderShown());
  EXPECT_EQ(Placeholder(), "Player");

  // What tripped players up: a tap, one backspace, "abc" used to give "Playeabc".
  TapOn(kField);
  EXPECT_FALSE(PlaceholderShown()) << "the caret stands where the placeholder was";
  PressKey(SDL_SCANCODE_BACKSPACE);
  Type("abc");
  PressKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(Typed(), "abc");
  EXPECT_FALSE(PlaceholderShown());

  // The player's own name comes back in the field, and typing runs on after it as before.
  Launch();
  ASSERT_TRUE(Showing("StartScreen"));
  EXPECT_EQ(Typed(), "abc");
  EXPECT_FALSE(PlaceholderShown());
  TapOn(kField);
  Type("d");
  PressKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(Typed(), "abcd");

  // Emptied, the field shows greyed the name still in use.
  TapOn(kField);
  for (int i = 0; i < 4; ++i) PressKey(SDL_SCANCODE_BACKSPACE);
  PressKey(SDL_SCANCODE_RETURN);
  EXPECT_EQ(Typed(), "");
  EXPECT_TRUE(PlaceholderShown());
  EXPECT_EQ(Placeholder(), "abcd");
  Launch();
  EXPECT_EQ(Typed(), "abcd");
  EXPECT_TRUE(errors_.empty()) << errors_.front();
}

}  // namespace
}  // namespace tp::journey
