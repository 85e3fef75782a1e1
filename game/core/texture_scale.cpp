/*
 * Resizes a picture by copying, for each new pixel, the whole source pixel it maps to, without
 * blending. Point checks the input, fills one Job and runs ScaleRows over separate row ranges at
 * once. The threads only read the Job and write to different rows, so the lock guards just the
 * count of finished slices.
 */
#include "game/core/texture_scale.h"

#include <algorithm>
#include <chrono>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

namespace {

// Ratios are source size over new size: 400 shrunk to 100 gives 4. Both textures must outlive the
// workers.
struct Job {
  const eng::Texture* src;
  eng::Texture* dst;
  std::size_t bpp;
  float ratioX, ratioY;
};

void ScaleRows(const Job& j, int rowStart, int rowEnd) {
  const int w = j.dst->width;
  for (int y = rowStart; y < rowEnd; ++y) {
    // Truncation picks the source row: with ratioY 2.5, y 3 gives 7.5, hence row 7. The min keeps
    // a product rounded up in float inside the picture.
    const int sy = std::min(j.src->height - 1, static_cast<int>(static_cast<float>(y) * j.ratioY));
    for (int x = 0; x < w; ++x) {
      const int sx = std::min(j.src->width - 1, static_cast<int>(static_cast<float>(x) * j.ratioX));
      const std::size_t from = (static_cast<std::size_t>(sy) * static_cast<std::size_t>(j.src->width) +
                                static_cast<std::size_t>(sx)) * j.bpp;
      const std::size_t to = (static_cast<std::size_t>(y) * static_cast<std::size_t>(w) +
                              static_cast<std::size_t>(x)) * j.bpp;
      std::memcpy(&j.dst->pixels[to], &j.src->pixels[from], j.bpp);
    }
  }
}

}  // namespace

eng::TextureRef TextureScale::Point(const eng::Texture& src, int newWidth, int newHeight, int threads) {
  newWidth = std::max(1, newWidth);
  newHeight = std::max(1, newHeight);
  auto dst = std::make_shared<eng::Texture>(newWidth, newHeight, src.format);
  dst->name = src.name;
  const std::size_t bpp = src.format == eng::TextureFormat::R8 ? 1 : 4;
  const std::size_t need = static_cast<std::size_t>(std::max(0, src.width)) *
                           static_cast<std::size_t>(std::max(0, src.height)) * bpp;
  if (src.width <= 0 || src.height <= 0 || src.pixels.size() < need) return dst;  // blank: nothing to sample
  // The buffer gets its full size before a thread starts, since a resize could move it under the
  // writers.
  dst->pixels.resize(static_cast<std::size_t>(newWidth) * static_cast<std::size_t>(newHeight) * bpp);

  const Job job{&src, dst.get(), bpp, static_cast<float>(src.width) / static_cast<float>(newWidth),
                static_cast<float>(src.height) / static_cast<float>(newHeight)};
  if (threads <= 0) threads = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
  const int slices = std::min(threads, newHeight);
  // With 10 rows and 4 slices, perSlice is 2: workers take rows 0 to 5, the calling thread 6 to 9,
  // remainder included.
  const int perSlice = newHeight / slices;

  std::mutex mutex;
  int finished = 0;
  std::vector<std::thread> workers;
  for (int i = 0; i < slices - 1; ++i) {
    // i is copied because the loop changes it while workers run; the captured references hold
    // because the joins come before the return.
    workers.emplace_back([&, i] {
      ScaleRows(job, i * perSlice, (i + 1) * perSlice);
      std::lock_guard lock(mutex);
      ++finished;
    });
  }
  ScaleRows(job, (slices - 1) * perSlice, newHeight);
  {
    std::lock_guard lock(mutex);
    ++finished;
  }
  for (;;) {
    {
      std::lock_guard lock(mutex);
      if (finished >= slices) break;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  for (auto& t : workers) t.join();
  dst->MarkChanged();
  return dst;
}
