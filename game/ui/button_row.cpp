/*
 * Places the row anew in every LateUpdate, so buttons shown or hidden during that frame's Update
 * are already accounted for.
 */
#include "game/ui/button_row.h"

#include "engine/core/object.h"
#include "engine/core/reflect.h"
#include "engine/ui/layout.h"

#include <vector>

TWK_COMPONENT(ButtonRow) {
  t.field("spacing", &ButtonRow::spacing);
  t.method("Arrange", &ButtonRow::Arrange);
}

void ButtonRow::Arrange() {
  std::vector<eng::RectTransform*> shown;
  for (int i = 0; i < object().childCount(); ++i)
    if (eng::Object* c = object().child(i); c->activeSelf())
      if (auto* r = c->GetComponent<eng::RectTransform>()) shown.push_back(r);
  // An empty row is handled apart because size() is unsigned and 0 - 1 would wrap. Three buttons
  // 240 apart start at -240 and stand at -240, 0 and 240.
  const float first = -0.5f * spacing * static_cast<float>(shown.size() > 0 ? shown.size() - 1 : 0);
  for (std::size_t i = 0; i < shown.size(); ++i) {
    eng::Vec2 p = shown[i]->anchoredPosition;
    p.x = first + spacing * static_cast<float>(i);
    if (p != shown[i]->anchoredPosition) shown[i]->SetAnchoredPosition(p);
  }
}
