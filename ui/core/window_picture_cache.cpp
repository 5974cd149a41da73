/*
 * Keeps finished window pictures keyed by every input that decides their pixels. CopyTo scans the
 * entries under the mutex, copies the first one whose key and pixel count match, and stamps it
 * with a new clock value. Keep first drops any entry with the same key, evicts the entries with
 * the smallest stamps until both bounds leave room, then appends the copy. PictureBytesId gives
 * image bytes a nonzero identity for the key's imageId.
 */
#include "ui/core/window_picture_cache.h"

#include <algorithm>
#include <cstring>

bool WindowPictureKey::operator==(const WindowPictureKey& o) const {
  // Floats are compared exactly, and nineSlice is compared element by element rather than as a
  // pointer.
  return width == o.width && height == o.height && scale == o.scale && imageId == o.imageId &&
         imageScale == o.imageScale && colour == o.colour && frameStyle == o.frameStyle && layout == o.layout &&
         layeredAlpha == o.layeredAlpha && shadowColour == o.shadowColour && featherEdges == o.featherEdges &&
         std::equal(std::begin(nineSlice), std::end(nineSlice), std::begin(o.nineSlice)) && hookKey == o.hookKey;
}

WindowPictureCache::WindowPictureCache(std::size_t maxEntries, std::size_t maxBytes)
    : maxEntries_(maxEntries), maxBytes_(maxBytes) {}

bool WindowPictureCache::CopyTo(const WindowPictureKey& key, std::uint32_t* pixels, std::size_t count) {
  std::lock_guard<std::mutex> guard(lock_);
  for (Entry& entry : entries_) {
    // A matching key with a different pixel count is skipped, so a buffer of another size gets
    // false and stays untouched.
    if (!(entry.key == key) || entry.pixels.size() != count) continue;
    std::memcpy(pixels, entry.pixels.data(), count * sizeof(std::uint32_t));
    // The pre-increment gives every use and every insert a strictly larger stamp, which the
    // eviction compares.
    entry.lastUse = ++clock_;
    ++hits_;
    return true;
  }
  return false;
}

void WindowPictureCache::Keep(const WindowPictureKey& key, const std::uint32_t* pixels, std::size_t count) {
  const std::size_t bytes = count * sizeof(std::uint32_t);
  // Checked before locking. With the shared 25165824-byte budget, 6291457 pixels (25165828 bytes)
  // are not kept.
  if (bytes > maxBytes_ || maxEntries_ == 0) return;
  std::lock_guard<std::mutex> guard(lock_);
  // Removing the old entry first keeps keys unique and stops the old entry counting against the
  // bounds.
  entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; }),
                 entries_.end());
  auto used = [this] {
    std::size_t total = 0;
    for (const Entry& e : entries_) total += e.pixels.size() * sizeof(std::uint32_t);
    return total;
  };
  // `>=` leaves a free slot for the new entry; the loop also ends once the vector is empty, so a
  // picture within the byte budget is always kept.
  while (!entries_.empty() && (entries_.size() >= maxEntries_ || used() + bytes > maxBytes_)) {
    entries_.erase(std::min_element(entries_.begin(), entries_.end(),
                                    [](const Entry& a, const Entry& b) { return a.lastUse < b.lastUse; }));
  }
  entries_.push_back(Entry{key, std::vector<std::uint32_t>(pixels, pixels + count), ++clock_});
}

void WindowPictureCache::Clear() {
  std::lock_guard<std::mutex> guard(lock_);
  entries_.clear();
}

std::size_t WindowPictureCache::Count() const {
  std::lock_guard<std::mutex> guard(lock_);
  return entries_.size();
}

std::size_t WindowPictureCache::Hits() const {
  std::lock_guard<std::mutex> guard(lock_);
  return hits_;
}

WindowPictureCache& SharedWindowPictures() {
  // Eight pictures: the main window at 192 DPI takes 2.3 MB.
  static WindowPictureCache cache(8, 24u << 20);
  return cache;
}

std::uint64_t PictureBytesId(std::span<const std::uint8_t> bytes) {
  // FNV-1a over the bytes, then the length mixed in.
  std::uint64_t hash = 14695981039346656037ull;
  for (const std::uint8_t byte : bytes) {
    hash ^= byte;
    hash *= 1099511628211ull;
  }
  hash ^= static_cast<std::uint64_t>(bytes.size()) * 0x9E3779B97F4A7C15ull;
  // 0 is remapped because the key's imageId uses 0 for no picture.
  return hash == 0 ? 1 : hash;
}
