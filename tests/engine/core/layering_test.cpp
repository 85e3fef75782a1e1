// The include rules of the tree: the engine is game-agnostic, and the game's core sits below every
// other game folder. Core headers reach nothing above core; core sources that drive higher
// objects may reach only the folders listed for them here, a list that should only shrink.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace {

fs::path SourceRoot() { return fs::path(TWK_DEFAULT_ASSETS_DIR).parent_path(); }

struct Include {
  std::string file;  // relative to the source root
  int line;
  std::string target;
};

std::vector<Include> IncludesUnder(const std::string& folder) {
  static const std::regex kInclude(R"(^\s*#\s*include\s*"([^"]+)\")");
  std::vector<Include> out;
  const fs::path root = SourceRoot();
  for (const auto& e : fs::recursive_directory_iterator(root / folder)) {
    const std::string ext = e.path().extension().string();
    if (!e.is_regular_file() || (ext != ".h" && ext != ".cpp")) continue;
    std::ifstream in(e.path());
    std::string text;
    int n = 0;
    while (std::getline(in, text)) {
      ++n;
      std::smatch m;
      if (std::regex_search(text, m, kInclude))
        out.push_back({fs::relative(e.path(), root).generic_string(), n, m[1].str()});
    }
  }
  return out;
}

// "game/level/bear_cage.h" -> "level"; empty outside game/.
std::string GameFolder(const std::string& target) {
  if (target.rfind("game/", 0) != 0) return {};
  const auto slash = target.find('/', 5);
  return slash == std::string::npos ? std::string() : target.substr(5, slash - 5);
}

std::string Where(const Include& i) { return i.file + ":" + std::to_string(i.line) + " includes " + i.target; }

}  // namespace

TEST(LayeringTest, TheEngineIncludesNothingOfTheGame) {
  const auto includes = IncludesUnder("engine");
  ASSERT_FALSE(includes.empty()) << "no engine sources under " << SourceRoot();
  for (const Include& i : includes) EXPECT_NE(i.target.rfind("game/", 0), 0u) << Where(i);
}

TEST(LayeringTest, TheGameCoreReachesNoHigherGameFolder) {
  // Sources of the core that still drive objects of higher folders, and the folders they reach.
  const std::map<std::string, std::set<std::string>> allowed = {
      {"game/core/ads_manager.cpp", {"level", "progression", "ui"}},
      {"game/core/games_service_manager.cpp", {"ui"}},
      {"game/core/game_manager.cpp", {"cinematics", "cosmetics", "level", "player", "progression", "ui"}},
      {"game/core/health_manager.cpp", {"player", "progression"}},
      {"game/core/keys_manager.cpp", {"level"}},
      {"game/core/level_loader.cpp", {"ui"}},
      {"game/core/music_manager.cpp", {"cosmetics", "level", "progression"}},
      {"game/core/player_trigger.cpp", {"player"}},
      {"game/core/save_manager.cpp", {"cinematics", "cosmetics", "progression"}},
      {"game/core/settings_manager.cpp", {"camera", "level", "player", "ui"}},
      {"game/core/timer_manager.cpp", {"cinematics", "player", "progression"}},
      {"game/core/twk_input.cpp", {"cinematics", "player", "ui"}},
      {"game/core/twk_utils.cpp", {"ui"}},
  };
  const auto includes = IncludesUnder("game/core");
  ASSERT_FALSE(includes.empty());
  for (const Include& i : includes) {
    const std::string folder = GameFolder(i.target);
    if (folder.empty() || folder == "core") continue;
    const bool header = i.file.size() > 2 && i.file.compare(i.file.size() - 2, 2, ".h") == 0;
    const auto it = allowed.find(i.file);
    const bool listed = !header && it != allowed.end() && it->second.count(folder) > 0;
    EXPECT_TRUE(listed) << Where(i) << (header ? ": a core header may include only engine/ and game/core/"
                                               : ": the core reaches no higher game folder");
  }
}
