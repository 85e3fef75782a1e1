#pragma once
// A segment of the temple's invisible path: all segments appear together while the bear stands on
// a temple button and fade out by their curve over the few seconds after it steps off. The time of
// the last activation is shared by every segment and starts a scene as never.
#include "engine/audio/audio.h"
#include "engine/core/component.h"
#include "engine/core/handle.h"
#include "engine/math/curve.h"
#include "engine/math/math.h"
#include "engine/render/material.h"

#include <limits>

class TemplePath : public eng::Component {
 public:
  static inline float visibleTime = 5;  // s the path shows after the last activation
  static inline double lastActivation = -std::numeric_limits<double>::infinity();

  eng::Curve opacityCurve;  // alpha over 0..1 of the visible time
  eng::MaterialRef mat;     // this segment's own material
  eng::Color startColor;    // the authored colour with alpha 0
  eng::Handle<eng::AudioSource> source;

  // Every segment shows from now.
  void Activate();
  // Restarts the segment's sound at the effects volume.
  void StartSound();

  void Awake() override;
  void Start() override;
  void Update() override;
};
