#pragma once
#include <memory>
#include <string>
#include <vector>

#include "app/Cli.h"
#include "platform/core/Result.h"

namespace tp {

class Engine;
struct TextEdits;
class DataFolderLock;

// The program: loads the start scene and runs it in a window or headless.
class App {
 public:
  explicit App(CliOptions options) : options_(std::move(options)) {}

  int RunWindowed();
  int RunHeadless();

  // The assets folder: next to an installed program, else the source tree, else the
  // install location it was built for. Empty when none exists.
  static std::string FindAssetsRoot();
  // --assets DIR when given (empty, with `problem` set, when it is not a folder), else
  // FindAssetsRoot (empty, with `problem` set, when there is none).
  static std::string AssetsRootFor(const CliOptions& options, std::string* problem);
  // Takes --data-dir for this process before anything touches it. When it cannot be used
  // (not a folder, cannot be written, another game on it), prints one line and returns
  // false; the caller exits with kDataFolderExit.
  static bool TakeDataFolder(const std::string& dataDir, std::shared_ptr<DataFolderLock>& lock);
  static constexpr int kDataFolderExit = 3;
  // Sets the asset folder and starts reading the main scene and the pictures it names on a
  // worker thread, to overlap opening the window; LoadStartScene takes the results.
  static void PreloadStartScene(Engine& engine, const std::string& root);
  // The main scene when the game ships one, otherwise the demo of every renderer and widget.
  static Status LoadStartScene(Engine& engine, bool demo = false);
  // A sea with a surface, meshes, a character, particles, a drawn path and a UI.
  static void BuildDemoScene(Engine& engine);

  // Typed text (and Return) from the desktop window to the focused field; the player-journey
  // tests hand their typing over through the same function.
  static void DeliverTextEdits(const TextEdits& edits);

  // p50 / p90 / p99 of frame times, as the line --bench-frames prints.
  static std::string FormatPercentiles(std::vector<double> ms);

 private:
  bool Prepare(Engine& engine);
  // `exitCode`, or non-zero with one line when the profile could not keep this run's progress.
  static int ExitForProgress(int exitCode);

  CliOptions options_;
};

}  // namespace tp
