/*
 * Hands out a picture's subtitles in order, translating each as it is drawn.
 */
#include "game/cinematics/intro_scene.h"

#include "game/core/language_manager.h"

std::optional<std::string> IntroScene::NextSubtitle() {
  if (IsSceneFinished()) return std::nullopt;
  return LanguageManager::GetText(subtitles[static_cast<std::size_t>(_nextSubtitle++)]);
}
