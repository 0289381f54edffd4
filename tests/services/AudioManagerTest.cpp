/*
 * Checks how the audio manager turns stored preferences and switch presses into enabled players,
 * one-shot sounds and haptics, and how WAV clips are read. The manager tests build a fresh
 * ServicesWorld, write preferences if the case needs them, and then call MakeAudio, in that order,
 * because the manager takes up the preferences when it is woken. Results are read from the
 * manager's flags, its two players and the text lines of the headless platform's call log. The
 * clip tests feed bytes straight to the parser, or load the shipped sounds through an asset
 * database.
 */
#include <cmath>

#include "platform/assets/TypeBuilder.h"

#include "services/ServicesTestSupport.h"

namespace tp::test {
namespace {

constexpr char kSfx[] = "AudioSource_SFX";

TEST(AudioManagerSettings, PreferencesDecideTheSwitchesAtActivation) {
  struct Case {
    const char* name;
    // An empty optional leaves the key unwritten, which differs from storing 0: it shows what a
    // missing preference gives.
    std::optional<int> musicOff, vibrateOff, soundOff;
    bool music, vibrate, sound;
  };
  // The stored values say "off", the expected flags say "on". Any value but 0 counts as off, so 7,
  // -2 and 3 in the last row switch all three off.
  const Case cases[] = {
      {"fresh install", std::nullopt, std::nullopt, std::nullopt, true, true, true},
      {"music off", 1, 0, std::nullopt, false, true, true},
      {"vibration off", 0, 1, std::nullopt, true, false, true},
      {"sounds off", 0, 0, 1, true, true, false},
      {"music and sounds off", 1, 0, 1, false, true, false},
      {"odd stored value counts as off", 7, -2, 3, false, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ServicesWorld w;
    if (c.musicOff) w.platform.Prefs().SetInt("IsMusicOff", *c.musicOff);
    if (c.vibrateOff) w.platform.Prefs().SetInt("IsVibrateOff", *c.vibrateOff);
    if (c.soundOff) w.platform.Prefs().SetInt("IsSoundOff", *c.soundOff);
    AudioManager& am = w.MakeAudio();
    EXPECT_EQ(am.IsMusicEnabled, c.music);
    EXPECT_EQ(am.IsVibrateEnabled, c.vibrate);
    EXPECT_EQ(am.IsSoundEnabled, c.sound);
    EXPECT_EQ(am.AudioSource_BG->Enabled(), c.music);
    // The effects player needs both switches. In the "music off" row IsSoundEnabled stays true,
    // yet this player is disabled.
    EXPECT_EQ(am.AudioSource_SFX->Enabled(), c.music && c.sound);
    // The music only starts when music is on.
    EXPECT_EQ(w.Calls().Count("audio.play AudioSource_BG Sounds/BackgroundMusic loop"), c.music ? 1u : 0u);
  }
}

TEST(AudioManagerSettings, TogglingTwiceStoresOneThenZero) {
  struct Case {
    const char* method;
    const char* key;
    // A pointer to the member lets one loop read a different flag for each row, through
    // am.*c.flag.
    bool AudioManager::*flag;
    // Which players the switch turns off: the music switch takes both, the sound switch takes the
    // effects player alone, and the vibration switch takes neither.
    bool togglesMusic, togglesEffects;
  };
  const Case cases[] = {
      {"SetMusicOnOff", "IsMusicOff", &AudioManager::IsMusicEnabled, true, true},
      {"SetSoundOnOff", "IsSoundOff", &AudioManager::IsSoundEnabled, false, true},
      {"SetVibrateOnOff", "IsVibrateOff", &AudioManager::IsVibrateEnabled, false, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.method);
    ServicesWorld w;
    AudioManager& am = w.MakeAudio();
    ASSERT_TRUE(am.CallMethod(c.method));
    EXPECT_FALSE(am.*c.flag);
    // The default of -1 tells a key that was never written from a stored 0. The stored number is
    // the reverse of the flag: 1 while the flag is false, 0 once it is true again.
    EXPECT_EQ(w.platform.Prefs().GetInt(c.key, -1), 1);
    EXPECT_EQ(am.AudioSource_BG->Enabled(), !c.togglesMusic);
    EXPECT_EQ(am.AudioSource_SFX->Enabled(), !c.togglesEffects);
    ASSERT_TRUE(am.CallMethod(c.method));
    EXPECT_TRUE(am.*c.flag);
    EXPECT_EQ(w.platform.Prefs().GetInt(c.key, -1), 0);
    EXPECT_TRUE(am.AudioSource_BG->Enabled());
    EXPECT_TRUE(am.AudioSource_SFX->Enabled());
  }
}

TEST(AudioManagerSettings, MusicOffSilencesTheMusicPlayerAtOnce) {
  ServicesWorld w;
  AudioManager& am = w.MakeAudio();
  am.SetMusicOnOff();
  EXPECT_EQ(w.Calls().Count("audio.enable AudioSource_BG off"), 1u);
  EXPECT_EQ(w.Calls().Count("audio.enable AudioSource_SFX off"), 1u);
  am.SetMusicOnOff();  // back on: the music starts again
  // Two in all: one play from the manager's activation and one from switching back on.
  EXPECT_EQ(w.Calls().Count("audio.play AudioSource_BG Sounds/BackgroundMusic loop"), 2u);
}

// What each operation gives, for every setting of the two switches.
TEST(AudioManagerOperations, SoundsAndHapticsFollowTheSwitches) {
  struct Op {
    const char* method;
    const char* sound;   // the one-shot line when music is on
    const char* haptic;  // the haptics line when vibration is on, or null
  };
  const Op ops[] = {
      {"PlayButtonPressSound", "audio.oneshot Sounds/ButtonPress 1 AudioSource_SFX",
       "haptics.pattern 0,5,5,5 repeat=-1"},
      {"PlayCoinCollectSound", "audio.oneshot Sounds/CoinCollect 0.5 AudioSource_SFX", "haptics.vibrate 15"},
      {"PositiveSoundPlay", "audio.oneshot Sounds/Positive 1 AudioSource_SFX", nullptr},
      {"PlayLevelFailSound", "audio.oneshot Sounds/LevelFail 1 AudioSource_SFX", nullptr},
      {"PlayLevelCompleteSound", "audio.oneshot Sounds/DrumStart 1 AudioSource_SFX", nullptr},
      {"LightVibrate", nullptr, "haptics.vibrate 25"},
      {"MediumVibrate", nullptr, "haptics.pattern 0,5,5,5 repeat=-1"},
      {"VeryLightVibrate", nullptr, "haptics.vibrate 15"},
      {"VibrateDevice", nullptr, "haptics.default"},
  };
  // Three switches give 8 settings, and with 9 operations that makes 72 runs, each in a world of
  // its own so that no preference or log line carries over.
  for (bool music : {true, false}) {
    for (bool sounds : {true, false}) {
      for (bool vibrate : {true, false}) {
        for (const Op& op : ops) {
          SCOPED_TRACE(std::string(op.method) + (music ? " music on" : " music off") +
                       (sounds ? " sounds on" : " sounds off") + (vibrate ? " vibration on" : " vibration off"));
          ServicesWorld w;
          w.platform.Prefs().SetInt("IsMusicOff", music ? 0 : 1);
          w.platform.Prefs().SetInt("IsSoundOff", sounds ? 0 : 1);
          w.platform.Prefs().SetInt("IsVibrateOff", vibrate ? 0 : 1);
          AudioManager& am = w.MakeAudio();
          // Waking the manager logs lines of its own, such as the start of the music. Clearing
          // them leaves just what the operation gives.
          w.Calls().Clear();
          ASSERT_TRUE(am.CallMethod(op.method));
          std::vector<std::string> expected;
          // A sound needs music and sounds both on, while a haptic depends on vibration alone.
          // With music off, sounds on and vibration on, PlayCoinCollectSound gives just
          // "haptics.vibrate 15".
          if (op.sound && music && sounds) expected.push_back(op.sound);
          if (op.haptic && vibrate) expected.push_back(op.haptic);
          // Sounds are gathered first and haptics after them, so the comparison says nothing about
          // which of the two came first in the log.
          std::vector<std::string> got = w.Calls().With("audio.oneshot");
          for (auto& h : w.Calls().With("haptics.")) got.push_back(h);
          EXPECT_EQ(got, expected);
        }
      }
    }
  }
}

// Both effects go through the same player, whose volume stays as last set. The button press must
// therefore set it back to 1, or it would play at the coin's 0.5.
TEST(AudioManagerOperations, CoinAtHalfVolumeThenNextEffectAtFull) {
  ServicesWorld w;
  AudioManager& am = w.MakeAudio();
  w.Calls().Clear();
  am.PlayCoinCollectSound();
  am.PlayButtonPressSound();
  std::vector<std::string> audio;
  // Both operations also give haptics, as vibration is on in a fresh world. The prefix keeps the
  // audio lines alone, in the order they were logged.
  for (auto& l : w.Calls().Lines())
    if (l.rfind("audio.", 0) == 0) audio.push_back(l);
  EXPECT_EQ(audio, (std::vector<std::string>{
                       "audio.volume AudioSource_SFX 0.5",
                       "audio.oneshot Sounds/CoinCollect 0.5 AudioSource_SFX",
                       "audio.volume AudioSource_SFX 1",
                       "audio.oneshot Sounds/ButtonPress 1 AudioSource_SFX",
                   }));
}

// Steps the game from the drum start to one second past the time the drum end is due, and notes
// the game time at which the drum end first shows in the log. The extra second lets a late sound
// show up too.
TEST(AudioManagerOperations, DrumEndFollowsOneDrumStartLengthLater) {
  struct Case {
    const char* name;
    bool musicOffMeanwhile;
  };
  for (const Case c : {Case{"music stays on", false}, Case{"music turned off meanwhile", true}}) {
    SCOPED_TRACE(c.name);
    ServicesWorld w;
    AudioManager& am = w.MakeAudio();
    float length = am.AudioClip_DrumStart->Length();
    ASSERT_GT(length, 0.5f);  // the clip's true length, read from its file
    w.platform.Step();
    double start = w.engine.GameTime();
    am.PlayLevelCompleteSound();
    std::optional<double> endAt;
    while (w.engine.GameTime() < start + length + 1.0) {
      // Switches the music off once, halfway through the drum start. The IsMusicEnabled check
      // matters because a second toggle would turn the music back on.
      if (c.musicOffMeanwhile && !endAt && w.engine.GameTime() >= start + length / 2 && am.IsMusicEnabled)
        am.SetMusicOnOff();
      w.platform.Step();
      if (!endAt && w.Calls().Count("audio.oneshot Sounds/DrumEnd")) endAt = w.engine.GameTime();
    }
    if (c.musicOffMeanwhile) {
      EXPECT_FALSE(endAt.has_value());
    } else {
      ASSERT_TRUE(endAt.has_value());
      // Game time moves in whole steps, so the sound may come up to one step after it is due but
      // not before. With a 1 s clip and a 0.02 s step, that is from 1.00 s to 1.02 s after the
      // start. The 1e-6 absorbs rounding.
      EXPECT_GE(*endAt, start + length - 1e-6);
      EXPECT_LT(*endAt, start + length + w.platform.FixedStep() + 1e-6);
    }
  }
}

// Asks for the pending call itself, so no time has to pass. With music off from the start, nothing
// may be scheduled, not merely kept silent when it falls due.
TEST(AudioManagerOperations, LevelCompleteWithMusicOffSchedulesNoDrumEnd) {
  ServicesWorld w;
  w.platform.Prefs().SetInt("IsMusicOff", 1);
  AudioManager& am = w.MakeAudio();
  am.PlayLevelCompleteSound();
  EXPECT_FALSE(am.IsInvoking("PlayDrumEndSound"));
}

// The first manager must stay the registered instance when another one is created.
TEST(AudioManagerInstance, ASecondManagerStaysUnregistered) {
  ServicesWorld w;
  AudioManager& first = w.MakeAudio();
  auto& second = w.Make<AudioManager>("Duplicate");
  EXPECT_EQ(AudioManager::Instance(), &first);
  EXPECT_NE(AudioManager::Instance(), &second);
}

TEST(AudioClipFile, DamagedWavFilesAreReportedNotPlayed) {
  // Builds a valid one-second file in memory, from which damaged cases are cut. The four
  // underscores fill the RIFF size field, and as this file must load, the parser may not insist on
  // a correct size there.
  std::string good = [] {
    std::string h = "RIFF____WAVEfmt ";
    // WAV numbers are stored lowest byte first: 22050 is 0x5622 and becomes the bytes 22 56 00 00.
    auto u32 = [](uint32_t v) { return std::string{char(v), char(v >> 8), char(v >> 16), char(v >> 24)}; };
    auto u16 = [](uint16_t v) { return std::string{char(v), char(v >> 8)}; };
    // The format chunk: 16 bytes long, integer PCM, one channel, 22050 samples a second, 44100
    // bytes a second, 2 bytes a frame, 16 bits a sample. The 44100 data bytes that follow are
    // 22050 samples, exactly one second.
    h += u32(16) + u16(1) + u16(1) + u32(22050) + u32(44100) + u16(2) + u16(16);
    h += "data" + u32(44100) + std::string(44100, '\0');
    return h;
  }();
  struct Case {
    const char* name;
    std::string bytes;
    const char* error;  // null: loads
  };
  // The format tag sits at bytes 20 and 21, and 3 there means float samples. Cutting at 30 leaves
  // 10 of the format chunk's 16 bytes. The RIFF row passes its length of 12 because the string
  // would otherwise end at its first zero byte.
  const Case cases[] = {
      {"one second of silence", good, nullptr},
      {"empty file", "", "not a WAV file"},
      {"text file", "hello, this is not audio", "not a WAV file"},
      {"no format chunk", std::string("RIFF\0\0\0\0WAVE", 12), "no format chunk"},
      {"float samples", good.substr(0, 20) + std::string{3, 0} + good.substr(22), "only integer PCM"},
      {"cut short in the header", good.substr(0, 30), "runs past the end"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto r = ParseWav(c.bytes, "Sounds/Test.wav");
    if (!c.error) {
      ASSERT_TRUE(r.Ok()) << r.ErrorMessage();
      EXPECT_NEAR(r.Value()->Length(), 1.0f, 1e-6);
    } else {
      ASSERT_FALSE(r.Ok());
      // The message must give both the reason and the file's name.
      EXPECT_NE(r.ErrorMessage().find(c.error), std::string::npos) << r.ErrorMessage();
      EXPECT_NE(r.ErrorMessage().find("Sounds/Test.wav"), std::string::npos);
    }
  }
}

TEST(AudioClipFile, ShippedSoundsLoadWithTheirLengths) {
  ServicesWorld w;
  struct Case {
    const char* path;
    float minSeconds, maxSeconds;
  };
  const Case cases[] = {{"Sounds/ButtonPress", 0.03f, 0.3f},    {"Sounds/CoinCollect", 0.1f, 0.6f},
                        {"Sounds/DrumStart", 0.8f, 3.0f},       {"Sounds/DrumEnd", 0.5f, 3.0f},
                        {"Sounds/LevelFail", 0.5f, 3.0f},       {"Sounds/Positive", 0.3f, 2.0f},
                        {"Sounds/BackgroundMusic", 8.0f, 16.5f}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path);
    auto clip = w.Clip(c.path);
    ASSERT_TRUE(clip);
    EXPECT_EQ(clip->sampleRate, 22050);
    EXPECT_EQ(clip->channels, 1);
    EXPECT_GE(clip->Length(), c.minSeconds);
    EXPECT_LE(clip->Length(), c.maxSeconds);
  }
  // The path is given without an extension, but the error must name the file looked for, with its
  // .wav ending.
  auto missing = w.engine.Assets().Get<AudioClip>("Sounds/NoSuchSound");
  ASSERT_FALSE(missing.Ok());
  EXPECT_NE(missing.ErrorMessage().find("NoSuchSound.wav"), std::string::npos);
}

TEST(AudioClipFile, SceneFieldsLoadClipsByPathAndNameBadOnes) {
  ServicesWorld w;
  AssetDatabase fresh;  // no loader registered by hand: the clip field brings its own
  fresh.SetRoot(TIDEPATH_TEST_ASSETS);
  // The world's constructor runs the type registration calls, so it has to come before this
  // lookup.
  const TypeInfo* type = TypeRegistry::Find("AudioManager");
  ASSERT_NE(type, nullptr);
  const FieldInfo* field = type->FindField("AudioClip_DrumStart");
  ASSERT_NE(field, nullptr);
  auto& am = w.Make<AudioManager>("Loaded");
  LoadContext ctx(fresh, "Scenes/Main.json");
  ASSERT_TRUE(field->load(am, nlohmann::json("Sounds/DrumStart"), ctx).Ok());
  ASSERT_TRUE(am.AudioClip_DrumStart);
  EXPECT_GT(am.AudioClip_DrumStart->Length(), 0.5f);
  // A misspelled clip must fail the load, and the message must name both the scene that holds the
  // field and the clip file that was not found.
  Status bad = field->load(am, nlohmann::json("Sounds/DrumStrat"), ctx);
  ASSERT_FALSE(bad.Ok());
  EXPECT_NE(bad.ErrorMessage().find("Scenes/Main.json"), std::string::npos) << bad.ErrorMessage();
  EXPECT_NE(bad.ErrorMessage().find("DrumStrat.wav"), std::string::npos) << bad.ErrorMessage();
  EXPECT_NE(type->FindMethod("PlayDrumEndSound"), nullptr);
}

}  // namespace
}  // namespace tp::test
