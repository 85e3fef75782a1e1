#pragma once
// Nearest-point down-scaling of pictures on worker threads: the rows are cut into as many slices
// as the machine has processors (at most one per row); every slice but the last is scaled on a
// worker thread, the last on the calling thread, which then waits until all are done. Used for
// the blurred menu background and the cloud save's cover image.
#include "engine/render/texture.h"

class TextureScale {
 public:
  // A new picture of newWidth x newHeight pixels (at least 1 x 1) sampled from src; src is left
  // as it is. threads <= 0: one per processor.
  static eng::TextureRef Point(const eng::Texture& src, int newWidth, int newHeight, int threads = 0);
};
