// The save's commit (serialise, scramble, atomic write of data.json) and its read (unscramble,
// parse, upgrade), on a slot with progress in every list.
#include "engine/platform/files.h"
#include "game/core/save_manager.h"
#include "game/cosmetics/cosmetics_manager.h"

#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

namespace {

// Measures writing and reading the save through SaveManager's static state. SaveFolder prepares
// that state and undoes it when destroyed, so a benchmark must keep one alive for as long as it
// uses SaveManager. The data folder is set before InitSave so that the save belongs to a temporary
// folder, named by process id to keep parallel runs apart.
class SaveFolder {
 public:
  SaveFolder() {
    path_ = std::filesystem::temp_directory_path() / ("twk-save-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(path_);
    eng::DataFolder::Set(path_.string());
    SaveManager::Reset();
    SaveManager::InitSave();
    for (SaveGame* s : {&SaveManager::save->saveA, &SaveManager::save->saveB, &SaveManager::save->saveC}) {
      s->emptySave = false;
      // Fills every second entry. The index is bounded by bestTimes alone, so savedBears must be
      // at least as long.
      for (std::size_t i = 0; i < s->bestTimes.size(); i += 2) {
        s->savedBears[i] = true;
        s->bestTimes[i] = 4321 + static_cast<int>(i);
      }
      for (std::size_t i = 0; i < s->unlockCosmetics.size(); i += 3) s->unlockCosmetics[i] = true;
      for (auto& coins : s->levelCoins) coins = std::string(200, '1');
      s->coins = 123456;
    }
  }
  ~SaveFolder() {
    SaveManager::Reset();
    eng::DataFolder::Set("");
    // With an error code remove_all reports failure without throwing a filesystem error out of the
    // destructor.
    std::error_code ec;
    std::filesystem::remove_all(path_, ec);
  }

 private:
  std::filesystem::path path_;
};

void BM_SaveCommit(benchmark::State& state) {
  SaveFolder folder;
  for (auto _ : state) SaveManager::SaveFileToDisk();
  state.SetLabel(std::to_string(SaveManager::Scramble(SaveManager::save->ToText()).size()) + " bytes");
}
BENCHMARK(BM_SaveCommit)->Unit(benchmark::kMicrosecond);

void BM_SaveSerialiseAndScramble(benchmark::State& state) {
  SaveFolder folder;
  for (auto _ : state) benchmark::DoNotOptimize(SaveManager::Scramble(SaveManager::save->ToText()));
}
BENCHMARK(BM_SaveSerialiseAndScramble)->Unit(benchmark::kMicrosecond);

void BM_SaveRead(benchmark::State& state) {
  SaveFolder folder;
  // SaveFolder changes the save in memory only, so it has to be written once before the loop can
  // read it back.
  SaveManager::SaveFileToDisk();
  for (auto _ : state) {
    SaveManager::Reset();  // a new process: the file is read again
    SaveManager::InitSave();
    benchmark::DoNotOptimize(SaveManager::save.get());
  }
}
BENCHMARK(BM_SaveRead)->Unit(benchmark::kMicrosecond);

}  // namespace
