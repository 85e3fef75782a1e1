#pragma once
// One picture of the story intro: its subtitles (translation keys), given out one at a time.
#include "engine/core/reflect.h"

#include <optional>
#include <string>
#include <vector>

struct IntroScene {
  std::vector<std::string> subtitles;
  int _nextSubtitle = 0;

  // The next subtitle's text, translated; nothing once all are used.
  std::optional<std::string> NextSubtitle();
  bool IsSceneFinished() const { return _nextSubtitle >= static_cast<int>(subtitles.size()); }
  bool IsFirstSubtitle() const { return _nextSubtitle == 1; }
  int GetSubtitlesCount() const { return static_cast<int>(subtitles.size()); }

  template <class B>
  static void Describe(B& b) {
    b.field("subtitles", &IntroScene::subtitles);
  }
};
