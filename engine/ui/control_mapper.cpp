/*
 * Builds a panel of binding rows on the first open and rewrites the row texts from the bindings
 * after that. Clicking a row runs BeginRebind, which notes the target in pending_ and turns
 * navigation events off. Update then polls for a pressed control, hands it to Rebind and ends the
 * wait through CancelRebind, which turns navigation back on. With no wait running, Update scrolls
 * to the selection and looks for the cancel button.
 */
#include "engine/ui/control_mapper.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/input/input.h"
#include "engine/ui/text.h"
#include "engine/ui/widgets.h"

namespace eng {

namespace {
// Makes the object span its parent: anchors on opposite corners and no extra size. Callers then
// take a margin off with a negative size delta; -80 makes the viewport 80 smaller than the panel
// both ways.
RectTransform* Stretch(Object* o) {
  auto* r = o->AddComponent<RectTransform>();
  r->anchorMin = Vec2(0);
  r->anchorMax = Vec2(1);
  r->SetSizeDelta(Vec2(0));
  return r;
}
}  // namespace

InputSystem* ControlMapper::inputSystem() const { return system_ ? system_ : InputSystem::Current(); }

// Null when no input system was set and none is running, so callers check it.
Bindings* ControlMapper::bindings() const {
  InputSystem* s = inputSystem();
  return s ? &s->bindings() : nullptr;
}

// The index counts from 0 but is shown from 1: MoveX, index 1, part -1 reads "MoveX 2 -: " and the
// negative control. The dash stays as the control when the action or index is not found.
std::string ControlMapper::RowText(const Row& r) const {
  std::string what = "-";
  if (Bindings* b = bindings())
    if (const ActionDef* a = b->Find(r.action); a && r.index < static_cast<int>(a->bindings.size())) {
      const Binding& bd = a->bindings[static_cast<std::size_t>(r.index)];
      what = r.part < 0 ? bd.negative : r.part > 0 ? bd.positive : bd.control;
    }
  std::string name = r.action + " " + std::to_string(r.index + 1);
  if (r.part != 0) name += r.part < 0 ? " -" : " +";
  return name + ": " + what;
}

// Nests panel, viewport, content and rows. Rows cover the bindings present at this moment; later
// opens only refresh the labels as long as the panel exists.
void ControlMapper::Build() {
  rows_.clear();
  Runtime& rt = Runtime::Get();
  Object* panel = rt.CreateObject("Control Mapper Panel", &object());
  Stretch(panel);
  panel->AddComponent<UIImage>()->color = Color(0.05f, 0.07f, 0.12f, 0.92f);
  Object* view = rt.CreateObject("Viewport", panel);
  auto* vr = Stretch(view);
  vr->SetSizeDelta(Vec2(-80, -80));
  view->AddComponent<UIImage>()->color = Color(1, 1, 1, 0.04f);
  view->AddComponent<RectMask2D>();
  auto* sr = view->AddComponent<ScrollRect>();
  sr->horizontal = false;
  sr->movementType = ScrollRect::Clamped;
  Object* content = rt.CreateObject("Content", view);
  auto* cr = content->AddComponent<RectTransform>();
  // Content hangs from the top edge of the viewport, so rows go down at negative y.
  // ScrollToSelection relies on this layout.
  cr->anchorMin = Vec2(0, 1);
  cr->anchorMax = Vec2(1, 1);
  cr->pivot = Vec2(0.5f, 1);
  sr->content = cr;
  float y = -8;
  if (Bindings* b = bindings()) {
    for (const ActionDef& a : b->actions()) {
      for (int i = 0; i < static_cast<int>(a.bindings.size()); ++i) {
        const Binding& bd = a.bindings[static_cast<std::size_t>(i)];
        // A pair gets two rows, negative half first; any other binding gets one row with part 0.
        std::vector<int> parts = bd.isPair() ? std::vector<int>{-1, 1} : std::vector<int>{0};
        for (int part : parts) {
          Row row{a.name, i, part, {}, {}};
          Object* ro = rt.CreateObject("Row " + std::to_string(rows_.size()), content);
          auto* rr = ro->AddComponent<RectTransform>();
          rr->anchorMin = Vec2(0, 1);
          rr->anchorMax = Vec2(1, 1);
          rr->pivot = Vec2(0.5f, 1);
          rr->sizeDelta = Vec2(-16, rowHeight - 4);
          rr->SetAnchoredPosition(Vec2(0, y));
          ro->AddComponent<UIImage>()->color = Color(0.2f, 0.3f, 0.5f, 1);
          auto* btn = ro->AddComponent<Button>();
          btn->navigation.mode = Navigation::Vertical;
          btn->selectedColor = Color(1.0f, 0.8f, 0.3f, 1);
          Object* lo = rt.CreateObject("Label", ro);
          auto* lr = Stretch(lo);
          lr->SetSizeDelta(Vec2(-24, 0));
          auto* label = lo->AddComponent<Text>();
          label->fontSize = fontSize;
          label->verticalAlignment = Text::Middle;
          label->raycastTarget = false;
          row.button = btn;
          row.label = label;
          // The position this row takes in the push_back below. The listener keeps this number and
          // not a reference, because a growing vector moves its rows.
          const std::size_t idx = rows_.size();
          btn->onClick.AddListener(*this, [this, idx] {
            if (idx < rows_.size()) BeginRebind(rows_[idx].action, rows_[idx].index, rows_[idx].part);
          });
          rows_.push_back(row);
          y -= rowHeight;
        }
      }
    }
  }
  // Three rows of 44 leave y at -140, so the content is 148 high: 8 of padding above and below.
  cr->SetSizeDelta(Vec2(0, -y + 8));
  panel_ = panel;
  scroll_ = sr;
  content_ = cr;
  RefreshLabels();
}

void ControlMapper::RefreshLabels() {
  for (const Row& r : rows_)
    if (Text* t = r.label.get()) t->SetText(RowText(r));
}

// Selecting the first row gives navigation a place to start, since moves are delivered only to a
// selected object.
void ControlMapper::Open() {
  if (open_) return;
  if (!panel_) Build();
  open_ = true;
  panel_->SetActive(true);
  RefreshLabels();
  if (!rows_.empty())
    if (Button* b = rows_.front().button.get()) b->Select();
}

// The wait is cancelled first so that navigation events come back on. open_ is cleared before
// onClose, so a listener that disables this component does not close it a second time.
void ControlMapper::Close() {
  if (!open_) return;
  CancelRebind();
  open_ = false;
  Input::SaveUserBindings();
  if (panel_) panel_->SetActive(false);
  if (auto* es = EventSystem::current()) es->SetSelectedGameObject(nullptr);
  onClose.Invoke();
}

// Without this, disabling the component during a wait would leave navigation events off, with no
// Update to end the wait.
void ControlMapper::OnDisable() {
  if (open_) Close();
}

// Returns false and changes nothing without an input system, or for an unknown action or an index
// out of range. The binding needs no row: rows_ is only searched for a label to show the waiting
// dots.
bool ControlMapper::BeginRebind(const std::string& action, int index, int part) {
  Bindings* b = bindings();
  if (!b) return false;
  const ActionDef* a = b->Find(action);
  if (!a || index < 0 || index >= static_cast<int>(a->bindings.size())) return false;
  listening_ = true;
  // A row click arrives from the event system in FrameStart, so Update still runs in this same
  // frame and would see the same press.
  listenFrame_ = Time::frameCount();
  pending_ = Row{action, index, part, {}, {}};
  // Arrows and submit must reach the binding, not move the selection.
  if (auto* es = EventSystem::current()) es->sendNavigationEvents = false;
  for (const Row& r : rows_)
    if (r.action == action && r.index == index && r.part == part)
      if (Text* t = r.label.get()) t->SetText(r.action + " " + std::to_string(index + 1) + (part < 0 ? " -" : part > 0 ? " +" : "") + ": ...");
  return true;
}

// Ends a wait whether or not a control was bound. It touches no binding itself; refreshing the
// labels replaces the dots with whatever is bound now.
void ControlMapper::CancelRebind() {
  if (!listening_) return;
  listening_ = false;
  if (auto* es = EventSystem::current()) es->sendNavigationEvents = true;
  RefreshLabels();
}

void ControlMapper::Update() {
  if (!open_) return;
  if (listening_) {
    // The press that started the wait is not the new control.
    if (Time::frameCount() == listenFrame_) return;
    // An empty name means nothing was pressed yet; the wait has no time limit.
    std::string c = Input::FirstControlPressed();
    if (c.empty()) return;
    Bindings* b = bindings();
    // Looked up again because the wait spans frames. For an axis action with part 0, a name like
    // "Stick+" is cut to "Stick"; a pair's half keeps its sign.
    const ActionDef* a = b ? b->Find(pending_.action) : nullptr;
    // A whole axis bound to an axis takes the stick, not one of its halves.
    if (a && a->axis && pending_.part == 0 && (c.back() == '+' || c.back() == '-')) c.pop_back();
    if (b) b->Rebind(pending_.action, pending_.index, pending_.part, c);
    CancelRebind();
    // Leaving here keeps the press just bound from also closing the screen as UICancel.
    return;
  }
  ScrollToSelection();
  if (InputPlayer* p = Input::GetPlayer(0); p && p->GetButtonDown("UICancel")) Close();
}

// Moves the content only as far as needed. With rows of 44 and a view 300 high, row 7 has its top
// at 316 and its bottom at 360, so y goes from 0 to 60; selecting row 0 then brings y back to 8.
void ControlMapper::ScrollToSelection() {
  auto* es = EventSystem::current();
  ScrollRect* sr = scroll_.get();
  RectTransform* content = content_.get();
  if (!es || !sr || !content) return;
  Object* sel = es->currentSelectedGameObject();
  if (!sel || !sel->IsChildOf(&content->object())) return;
  auto* rr = sel->GetComponent<RectTransform>();
  RectTransform* view = sr->viewRect();
  if (!rr || !view) return;
  // Keep the selected row inside the view.
  const float top = -rr->anchoredPosition.y;
  const float viewH = view->size().y;
  float y = content->anchoredPosition.y;
  if (top < y) y = top;
  else if (top + rowHeight > y + viewH) y = top + rowHeight - viewH;
  if (y != content->anchoredPosition.y) sr->SetContentAnchoredPosition(Vec2(content->anchoredPosition.x, y));
}

TWK_COMPONENT(ControlMapper) {
  t.field("rowHeight", &ControlMapper::rowHeight);
  t.field("fontSize", &ControlMapper::fontSize);
  t.field("onClose", &ControlMapper::onClose);
  t.method("Open", &ControlMapper::Open);
  t.method("Close", &ControlMapper::Close);
}

}  // namespace eng
