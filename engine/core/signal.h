#pragma once
// A notice from code to code, with arguments. A listener may name the component that owns it; one
// whose owner is destroyed is skipped and dropped, so a subscriber never has to leave and is never
// called after its end. Listeners run in the order added; one added while the notice is raised
// runs from the next raise. The code-side listeners of data events (Event, ValueEvent) are these.
//
//   GameManager::onPlayerDeath.Listen(*this, [this] { EnableDeathCam(true); });
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <algorithm>
#include <cstddef>
#include <functional>
#include <utility>
#include <vector>

namespace eng {

template <class... Args>
class Signal {
 public:
  void Listen(Component& owner, std::function<void(Args...)> f) {
    Prune();
    listeners_.push_back({Handle<Component>(&owner), true, std::move(f)});
  }
  // Without an owner: lives as long as the signal.
  void Listen(std::function<void(Args...)> f) {
    Prune();
    listeners_.push_back({{}, false, std::move(f)});
  }

  void Raise(Args... args) const {
    // A copy: a listener may add listeners or destroy owners while it runs.
    const std::vector<Listener> now = listeners_;
    for (const Listener& l : now)
      if (l.live()) l.f(args...);
  }

  void Clear() { listeners_.clear(); }

  // Listeners whose owner still lives.
  std::size_t listenerCount() const {
    return static_cast<std::size_t>(
        std::count_if(listeners_.begin(), listeners_.end(), [](const Listener& l) { return l.live(); }));
  }

 private:
  struct Listener {
    Handle<Component> owner;
    bool owned = false;
    std::function<void(Args...)> f;
    bool live() const { return !owned || bool(owner); }
  };

  void Prune() {
    std::erase_if(listeners_, [](const Listener& l) { return !l.live(); });
  }

  std::vector<Listener> listeners_;
};

}  // namespace eng
