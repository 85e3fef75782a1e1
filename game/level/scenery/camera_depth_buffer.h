#pragma once
// A full-screen pass over what the object's camera draws, reading the scene's depth through its
// material (the depth fog of a dark basement).
#include "engine/core/component.h"
#include "engine/render/material.h"

class CameraDepthBuffer : public eng::Component {
 public:
  eng::MaterialRef mat;  // shader "FullScreen"

  void Start() override;
};
