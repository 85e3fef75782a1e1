// The bindings reader: assets/input/bindings.json and the stored user overrides.
#include "engine/input/bindings.h"
#include "fuzz_support.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  twk::fuzz::Setup();
  const std::string text = twk::fuzz::Text(data, size);
  eng::Bindings b;
  std::string error;
  // Bindings that parsed are compared with themselves, which runs the override writer over
  // whatever the input produced.
  if (b.Parse(text, error)) (void)b.OverridesAgainst(b);
  eng::Bindings defaults;
  defaults.UseBuiltIn();
  // The same text also serves as overrides on the built-in bindings; with exceptions off, bad JSON
  // comes back discarded.
  const auto j = nlohmann::json::parse(text, nullptr, false);
  if (!j.is_discarded()) {
    defaults.ApplyOverrides(j);
    (void)defaults.OverridesAgainst(b);
  }
  return 0;
}
