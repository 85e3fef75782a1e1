#pragma once
// Scripts on template cosmetics hear when their copy is put on a bear and right before it is
// taken off, with the wearer.
class BearCosmetics;

class ICosmeticEvents {
 public:
  virtual ~ICosmeticEvents() = default;
  virtual void OnCosmeticEquip(BearCosmetics& bear) = 0;
  virtual void OnCosmeticRemoved(BearCosmetics& bear) = 0;
};
