// The save reader: data.json's text (plain or scrambled) and the cloud payload's check.
#include "fuzz_support.h"
#include "game/core/save_manager.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  twk::fuzz::Setup();
  const std::string text = twk::fuzz::Text(data, size);
  std::string why;
  // Text that gives no record skips this block but still reaches the cloud check below.
  if (auto record = SaveManager::ParseFileText(text, &why)) {
    SaveManager::ClampNegatives(*record);
    // Each of the three slots is upgraded before its counts are read, so the counters see upgraded
    // data even for an old save.
    for (SaveGame* s : {&record->saveA, &record->saveB, &record->saveC}) {
      s->Upgrade();
      (void)s->GetSavedBearsCount();
      (void)s->GetGoldBearsCount();
      (void)s->GetStickerCount();
      for (int level = 0; level < 4; ++level) (void)s->GetSavedBearsCountInLevel(level);
    }
    (void)record->ToText();
  }
  (void)SaveManager::ParseCloudText(text, &why);
  return 0;
}
