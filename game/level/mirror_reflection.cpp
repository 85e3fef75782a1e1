/*
 * Drives a copy of the player's bear as a fake reflection. Start looks up the copy, its bones and
 * the player's bones by taking first children, so the hierarchy order matters. The trigger
 * callbacks switch `playerIn`, and while it is set LateUpdate places the copy and copies the pose.
 * With the vampire hat equipped, VampireSkin runs a second after Start and turns the copy's
 * renderers off.
 */
#include "game/level/mirror_reflection.h"

#include "engine/core/reflect.h"
#include "engine/physics/physics.h"
#include "engine/render/components.h"
#include "game/core/save_manager.h"
#include "game/core/scene_names.h"
#include "game/cosmetics/cosmetics_manager.h"
#include "game/player/player_controller.h"

TWK_COMPONENT(MirrorReflection) {
  t.state("playerIn", &MirrorReflection::playerIn);
  t.state("startPos", &MirrorReflection::startPos);
  t.method("VampireSkin", &MirrorReflection::VampireSkin);
}

namespace {
eng::Object* FirstChild(eng::Object* o) { return o && o->childCount() > 0 ? o->child(0) : nullptr; }

void Hide(eng::Object* o) {
  if (!o) return;
  if (auto* r = o->GetComponent<eng::MeshRenderer>()) r->setEnabled(false);
}
}  // namespace

void MirrorReflection::Start() {
  cloneBear = FirstChild(&object());
  cloneBearBones = FirstChild(cloneBear.get());
  if (PlayerController* player = PlayerController::instance.get()) playerBearBones = FirstChild(&player->object());
  if (eng::Object* clone = cloneBear.get()) startPos = clone->transform().position();
  const SaveGame& save = SaveManager::GetCurrentSave();
  // Entry 0 is read only after the empty check, as a save may list no cosmetics.
  if (!save.equipedCosmetics.empty() && save.equipedCosmetics[0] == kVampireHat) Invoke("VampireSkin", 1);
}

void MirrorReflection::OnTriggerEnter(eng::Collider& other) {
  if (other.object().CompareTag(tags::kPlayer)) playerIn = true;
}

void MirrorReflection::OnTriggerExit(eng::Collider& other) {
  if (!other.object().CompareTag(tags::kPlayer)) return;
  playerIn = false;
  // LateUpdate stops moving the copy once `playerIn` is false, so it is sent back to its starting
  // place here instead of freezing at its last mirrored spot.
  if (eng::Object* clone = cloneBear.get()) clone->transform().setPosition(startPos);
}

void MirrorReflection::LateUpdate() {
  eng::Object* clone = cloneBear.get();
  const PlayerController* player = PlayerController::instance.get();
  if (!playerIn || !clone || !player) return;
  const eng::Vec3 p = player->transform().position();
  const float mirrorZ = transform().position().z;
  // Only z is reflected, so the mirror must face along world z. With the mirror at z 10 and the
  // player at z 7, the copy stands at 2 * 10 - 7 = 13.
  clone->transform().setPosition(eng::Vec3(p.x, p.y, 2 * mirrorZ - p.z));
  // Flipping z turns a yaw of 30 into 150: the sideways part of the facing stays and the depth
  // part reverses.
  clone->transform().setEulerAngles(eng::Vec3(0, 180 - player->transform().eulerAngles().y, 0));

  eng::Object* mine = cloneBearBones.get();
  const eng::Object* theirs = playerBearBones.get();
  if (!mine || !theirs) return;
  mine->transform().setLocalPosition(theirs->transform().localPosition());
  mine->transform().setLocalRotation(theirs->transform().localRotation());
  // Bones are paired by index, so both skeletons need the same child order; the shorter list ends
  // the loop.
  for (int i = 0; i < mine->childCount() && i < theirs->childCount(); ++i) {
    eng::Transform& to = mine->child(i)->transform();
    const eng::Transform& from = theirs->child(i)->transform();
    to.setLocalPosition(from.localPosition());
    to.setLocalRotation(from.localRotation());
  }
}

void MirrorReflection::VampireSkin() {
  eng::Object* bones = cloneBearBones.get();
  if (!bones) return;
  // Only the mesh renderers are disabled, so the bones stay active and LateUpdate can go on posing
  // them.
  for (int i = 0; i < bones->childCount(); ++i) Hide(bones->child(i));
  if (eng::Transform* head = bones->transform().Find(paths::kHeadCosmetic)) Hide(&head->object());
  if (CosmeticsManager::DoSlotUsePlayerMaterial(1))
    if (eng::Transform* body = bones->transform().Find(paths::kBodyCosmetic)) Hide(&body->object());
}
