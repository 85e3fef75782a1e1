#pragma once
// The daily mission's introduction shots. So far only the request flag the question mark sets.
class MissionCinematic {
 public:
  // The next level start plays the mission's introduction.
  static inline bool playCinematic = false;
};
