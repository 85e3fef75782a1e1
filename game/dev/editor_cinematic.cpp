/*
 * Runs once: disables the camera on child 2 if that child exists, then destroys the parent, or its
 * own object when there is no parent.
 */
#include "game/dev/editor_cinematic.h"

#include "engine/core/reflect.h"
#include "engine/core/runtime.h"
#include "engine/render/components.h"

TWK_COMPONENT(EditorCinematic) { t.field("duration", &EditorCinematic::duration); }

void EditorCinematic::Start() {
  if (object().childCount() > 2)
    if (auto* cam = object().child(2)->GetComponent<eng::Camera>()) cam->setEnabled(false);
  eng::Object* parent = object().parent();
  eng::Destroy(parent ? parent : &object());
}
