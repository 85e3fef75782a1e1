#pragma once
// The cage keys the player carries in the running level (never saved). A key id is the bear id of
// the cage it opens; the same id may be carried twice. The companion shows the count.
#include "engine/core/component.h"
#include "engine/core/handle.h"

#include <vector>

class VurezeAnimController;

class KeysManager : public eng::Component {
 public:
  eng::Handle<VurezeAnimController> vurezeController;  // scene: the companion's front-end
  std::vector<int> _ownedKeys;

  void AddKey(int id);
  // The first occurrence.
  void RemoveKey(int id);
  bool HasKey(int id) const;
  int GetKeyCount() const { return static_cast<int>(_ownedKeys.size()); }

  void Start() override { _ownedKeys.reserve(8); }

 private:
  void ShowCount() const;
};
