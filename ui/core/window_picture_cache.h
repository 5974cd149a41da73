#pragma once
// Finished window pictures (background, paint hook, frame and shadow, before
// any control) kept by everything that decides their pixels, so that a
// window rendered again, or a new window that looks the same at the same
// size and scale (a message box over the same owner), copies the picture
// instead of drawing it. Process-wide, bounded, safe from any thread.
#include <windows.h>

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <span>
#include <vector>


// Everything the full render's background drawing reads.
struct WindowPictureKey {
  int width = 0;  // device pixels
  int height = 0;
  float scale = 1.0f;
  std::uint64_t imageId = 0;  // PictureBytesId of the background picture's bytes; 0 for none
  float imageScale = 1.0f;
  COLORREF colour = 0;
  int frameStyle = 0;
  int layout = 0;
  int layeredAlpha = -1;
  int shadowColour = -1;
  bool featherEdges = true;
  LONG nineSlice[4] = {};
  std::uint64_t hookKey = 0;  // 0: no paint hook

  bool operator==(const WindowPictureKey& other) const;
};

class WindowPictureCache {
 public:
  // Bounds: at most `maxEntries` pictures and `maxBytes` bytes of pixels;
  // the least recently used picture goes first.
  WindowPictureCache(std::size_t maxEntries, std::size_t maxBytes);

  // Copies the picture kept for `key` into `pixels` (`count` 32-bit
  // pixels). False, with `pixels` untouched, when none is kept.
  bool CopyTo(const WindowPictureKey& key, std::uint32_t* pixels, std::size_t count);
  // Keeps a copy of `count` pixels for `key` (a picture larger than the
  // whole budget is not kept).
  void Keep(const WindowPictureKey& key, const std::uint32_t* pixels, std::size_t count);
  void Clear();
  std::size_t Count() const;
  // How many CopyTo calls found their picture, since the process started.
  std::size_t Hits() const;

 private:
  struct Entry {
    WindowPictureKey key;
    std::vector<std::uint32_t> pixels;
    std::uint64_t lastUse = 0;
  };
  mutable std::mutex lock_;
  std::vector<Entry> entries_;
  std::size_t maxEntries_;
  std::size_t maxBytes_;
  std::uint64_t clock_ = 0;
  std::size_t hits_ = 0;
};

// The one cache every toolkit window renders through.
WindowPictureCache& SharedWindowPictures();

// The identity of a picture by its encoded bytes (a 64-bit hash of them
// and their length), never 0: windows given the same picture share their
// kept pictures, whichever object decoded it.
std::uint64_t PictureBytesId(std::span<const std::uint8_t> bytes);
