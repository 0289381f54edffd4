#ifdef TIDEPATH_HAS_SDL
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <thread>

#include "platform/sdl/SdlAudio.h"
#include "services/ServicesTestSupport.h"

namespace tp::test {
namespace {

namespace fs = std::filesystem;

// How often the log said there is no sound card.
size_t NoDeviceWarnings(const LogCapture& log) {
  size_t n = 0;
  for (const auto& [level, line] : log.lines)
    if (line.find("audio: no audio device") != std::string::npos) ++n;
  return n;
}

// SDL's disk driver writes the mixed output to a file instead of a sound card.
struct DiskAudio {
  DiskAudio() {
    file = (fs::temp_directory_path() / ("tidepath-disk-audio-" + std::to_string(::getpid()) + ".raw")).string();
    fs::remove(file);
    setenv("SDL_AUDIODRIVER", "disk", 1);
    setenv("SDL_DISKAUDIOFILE", file.c_str(), 1);
    setenv("SDL_DISKAUDIODELAY", "1", 1);
  }
  ~DiskAudio() {
    unsetenv("SDL_AUDIODRIVER");
    unsetenv("SDL_DISKAUDIOFILE");
    unsetenv("SDL_DISKAUDIODELAY");
    fs::remove(file);
  }
  std::string Samples() const {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  }
  std::string file;
};

TEST(DesktopAudio, ButtonAndCoinAreAudibleAndMusicOffIsSilent) {
  for (bool musicOn : {true, false}) {
    SCOPED_TRACE(musicOn ? "music on" : "music off");
    DiskAudio disk;
    std::string samples;
    {
      ServicesWorld w;
      w.platform.Prefs().SetInt("IsMusicOff", musicOn ? 0 : 1);
      SdlAudio audio;
      ASSERT_TRUE(audio.Open());
      w.engine.GetDevices().audio = &audio;
      // With music on the scene has no music clip, so any sound must come from the effects.
      AudioManager& am = w.MakeAudio(/*withMusic=*/!musicOn);
      am.PlayButtonPressSound();
      am.PlayCoinCollectSound();
      std::this_thread::sleep_for(std::chrono::milliseconds(400));
      audio.Close();
      w.engine.GetDevices().audio = nullptr;
      w.engine.DestroyAllImmediate();
    }
    samples = disk.Samples();
    ASSERT_GT(samples.size(), 4096u) << "the disk driver wrote nothing";
    bool silent = samples.find_first_not_of('\0') == std::string::npos;
    EXPECT_EQ(silent, !musicOn);
  }
}

TEST(DesktopAudio, NoAudioDeviceMeansOneLineAndSilence) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    LogCapture log;
    ServicesWorld w;
    SdlAudio audio;
    EXPECT_FALSE(audio.Open());
    w.engine.GetDevices().audio = &audio;
    AudioManager& am = w.MakeAudio();
    am.PlayButtonPressSound();
    am.PlayLevelCompleteSound();
    w.platform.RunSeconds(2.0);  // the drum end plays into nothing as well
    EXPECT_EQ(NoDeviceWarnings(log), 1u);
    w.engine.DestroyAllImmediate();
    w.engine.GetDevices().audio = nullptr;
  }
  unsetenv("SDL_AUDIODRIVER");
}

// Opened off the path to the first frame: the music asked for while the device opens starts
// once it is open; a missing device still says so once.
TEST(DesktopAudio, OpenedInTheBackgroundTheMusicStartsOnceOpen) {
  DiskAudio disk;
  {
    ServicesWorld w;
    SdlAudio audio;
    audio.OpenInBackground();
    w.engine.GetDevices().audio = &audio;
    // Music only: the effects are not asked for, so any sound is the remembered music.
    w.MakeAudio(/*withMusic=*/true);
    for (int i = 0; i < 500 && audio.IsOpening(); ++i) {
      audio.Poll();
      std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    ASSERT_TRUE(audio.IsOpen());
    std::this_thread::sleep_for(std::chrono::milliseconds(400));
    audio.Close();
    w.engine.GetDevices().audio = nullptr;
    w.engine.DestroyAllImmediate();
  }
  const std::string samples = disk.Samples();
  ASSERT_GT(samples.size(), 4096u) << "the disk driver wrote nothing";
  EXPECT_NE(samples.find_first_not_of('\0'), std::string::npos) << "the music never started";
}

TEST(DesktopAudio, NoDeviceFoundInTheBackgroundMeansOneLineAndSilence) {
  setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
  {
    LogCapture log;
    ServicesWorld w;
    SdlAudio audio;
    audio.OpenInBackground();
    w.engine.GetDevices().audio = &audio;
    AudioManager& am = w.MakeAudio();
    am.PlayButtonPressSound();
    audio.Close();  // waits for the worker
    EXPECT_FALSE(audio.IsOpen());
    EXPECT_EQ(NoDeviceWarnings(log), 1u);
    w.engine.DestroyAllImmediate();
    w.engine.GetDevices().audio = nullptr;
  }
  unsetenv("SDL_AUDIODRIVER");
}

}  // namespace
}  // namespace tp::test
#endif
