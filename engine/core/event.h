#pragma once
// Events that data can bind: a list of (target component, method name, optional argument) set in a
// scene, plus listeners added from code. Buttons, toggles and zones raise them.
//
//   "onClick": [{"target": "GameManager#GameManager", "method": "GoToHub"},
//               {"target": "Door#Animator", "method": "Play", "arg": "Open"}]
#include "engine/core/component.h"
#include "engine/core/reflect.h"
#include "engine/core/signal.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

struct EventBinding {
  Handle<Component> target;
  std::string method;
  Arg arg;
};

class Event {
 public:
  // Listeners added from code run after the bindings from data, in the order added; one given an
  // owner is dropped once the owner is destroyed.
  void AddListener(std::function<void()> f) { listeners_.Listen(std::move(f)); }
  void AddListener(Component& owner, std::function<void()> f) { listeners_.Listen(owner, std::move(f)); }
  void RemoveAllListeners() { listeners_.Clear(); }
  std::size_t listenerCount() const { return listeners_.listenerCount(); }
  void Invoke() const;

  std::vector<EventBinding> bindings;

 private:
  Signal<> listeners_;
};

template <>
struct Codec<Arg> {
  static json Save(const Arg& a, SaveContext&);
  static void Load(Arg& a, const json& j, LoadContext& ctx);
};

template <>
struct Codec<Event> {
  static json Save(const Event& e, SaveContext& ctx);
  static void Load(Event& e, const json& j, LoadContext& ctx);
};

}  // namespace eng
