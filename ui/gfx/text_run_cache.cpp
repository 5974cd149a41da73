/*
 * A process-wide cache of text runs already drawn into transparent bitmaps, with the least
 * recently used run evicted first. DrawKeptTextRun holds the single mutex throughout and checks
 * that the run and the graphics's transform let a picture land on whole device pixels. It builds a
 * string key from the text, font, colour, format, size, hint and scale. A found run moves to the
 * front; otherwise DrawRun draws a new one and old runs are evicted to respect the entry and pixel
 * limits. The picture is blended before the lock is released.
 */
#include "ui/gfx/text_run_cache.h"

#include <cmath>
#include <cstdint>
#include <list>
#include <mutex>
#include <optional>
#include <unordered_map>

#include "base/handles.h"

namespace draw {
namespace {

constexpr size_t kMaxRuns = 512;
constexpr std::int64_t kMaxPixels = 4 * 1024 * 1024;  // 16 MB of pictures at most
// These are logical sizes; the device-size check allows twice each, at most 4096x512.
constexpr int kMaxRunWidth = 2048;
constexpr int kMaxRunHeight = 256;
// Longest text kept, in UTF-16 units.
constexpr size_t kMaxRunLength = 512;

// The key is stored with the picture so DropOldest can erase the matching index entry. pixels is
// the picture's device pixel count, subtracted from the total when the run goes.
struct KeptRun {
  std::wstring key;
  UniqueGpBitmap picture;
  std::int64_t pixels = 0;
};

// Toolkit windows may live on several threads, and a control may paint on
// a worker: every use of the cache, the draw from a kept picture included,
// holds its lock, so no picture is dropped while another thread blends it.
struct RunCache {
  std::mutex lock;
  bool enabled = true;
  std::list<KeptRun> runs;  // most recently used first
  // The map holds list iterators, which stay valid across splice, push_front and the removal of
  // other nodes, so the index never needs rebuilding.
  std::unordered_map<std::wstring, std::list<KeptRun>::iterator> index;
  // Sum of the pixels of every kept run, compared against kMaxPixels.
  std::int64_t pixels = 0;

  void Clear() {
    index.clear();
    runs.clear();
    pixels = 0;
  }
  // Called only when the list is not empty; the eviction loop checks that first.
  void DropOldest() {
    pixels -= runs.back().pixels;
    index.erase(runs.back().key);
    runs.pop_back();
  }
};

// A function-local static is built once, on first use, with thread-safe initialisation, and lives
// until the program ends.
RunCache& Cache() {
  static RunCache cache;
  return cache;
}

// std::to_wstring prints a double with six decimals, so 12 becomes 12.000000. The '|' keeps two
// adjacent numbers from reading as different ones.
void AppendNumber(std::wstring& key, double value) {
  key += std::to_wstring(value);
  key += L'|';
}

// Everything but the text that shapes the run's pixels; false when a part
// cannot be read (the run is then drawn directly).
bool AppendSettings(std::wstring& key, GpGraphics* graphics, GpFont* font, ArgbColor color, GpStringFormat* format,
                    int width, int height) {
  GpFontFamily* family = nullptr;
  if (GdipGetFamily(font, &family) != Gdiplus::Ok || !family) return false;
  // The family handle from GdipGetFamily is owned here and released on every return path.
  UniqueGpFontFamily ownedFamily(family);
  wchar_t name[LF_FACESIZE] = {};
  if (GdipGetFamilyName(family, name, LANG_NEUTRAL) != Gdiplus::Ok) return false;
  float size = 0;
  INT style = 0;
  Gdiplus::Unit unit = Gdiplus::UnitPixel;
  if (GdipGetFontSize(font, &size) != Gdiplus::Ok || GdipGetFontStyle(font, &style) != Gdiplus::Ok ||
      GdipGetFontUnit(font, &unit) != Gdiplus::Ok) {
    return false;
  }
  key += name;
  key += L'|';
  AppendNumber(key, size);
  AppendNumber(key, style);
  AppendNumber(key, unit);
  AppendNumber(key, color);
  AppendNumber(key, width);
  AppendNumber(key, height);
  Gdiplus::TextRenderingHint hint = Gdiplus::TextRenderingHintSystemDefault;
  // A failed hint read leaves SystemDefault in the key rather than rejecting the run.
  GdipGetTextRenderingHint(graphics, &hint);
  AppendNumber(key, hint);
  if (format) {
    INT flags = 0;
    Gdiplus::StringAlignment align = Gdiplus::StringAlignmentNear;
    Gdiplus::StringAlignment lineAlign = Gdiplus::StringAlignmentNear;
    Gdiplus::StringTrimming trimming = Gdiplus::StringTrimmingNone;
    INT hotkey = 0;
    if (GdipGetStringFormatFlags(format, &flags) != Gdiplus::Ok ||
        GdipGetStringFormatAlign(format, &align) != Gdiplus::Ok ||
        GdipGetStringFormatLineAlign(format, &lineAlign) != Gdiplus::Ok ||
        GdipGetStringFormatTrimming(format, &trimming) != Gdiplus::Ok ||
        GdipGetStringFormatHotkeyPrefix(format, &hotkey) != Gdiplus::Ok) {
      return false;
    }
    INT tabCount = 0;
    // Tab stops are not part of the key: formats with them are drawn directly.
    if (GdipGetStringFormatTabStopCount(format, &tabCount) != Gdiplus::Ok || tabCount != 0) return false;
    AppendNumber(key, flags);
    AppendNumber(key, align);
    AppendNumber(key, lineAlign);
    AppendNumber(key, trimming);
    AppendNumber(key, hotkey);
  } else {
    // A null format gets its own marker, distinct from any format's five numbers.
    key += L"-|";
  }
  return true;
}

// How a graphics maps a run onto its pixels: a uniform scale (the window's
// device scale; 1 at 96 DPI) and a shift.
struct RunPlacement {
  float scale = 1;
  float dx = 0;
  float dy = 0;
};

// The placement of a graphics that draws in pixels through a plain scale
// and shift; nullopt for anything else (rotation, page units, copy mode).
std::optional<RunPlacement> PlacementOf(GpGraphics* graphics) {
  float scale = 0;
  Gdiplus::Unit unit = Gdiplus::UnitPixel;
  if (GdipGetPageScale(graphics, &scale) != Gdiplus::Ok || scale != 1.0f) return std::nullopt;
  if (GdipGetPageUnit(graphics, &unit) != Gdiplus::Ok || (unit != Gdiplus::UnitPixel && unit != Gdiplus::UnitDisplay)) {
    return std::nullopt;
  }
  Gdiplus::CompositingMode mode = Gdiplus::CompositingModeSourceOver;
  if (GdipGetCompositingMode(graphics, &mode) != Gdiplus::Ok || mode != Gdiplus::CompositingModeSourceOver) {
    return std::nullopt;
  }
  UniqueGpMatrix transform;
  if (GdipCreateMatrix(transform.Put()) != Gdiplus::Ok) return std::nullopt;
  if (GdipGetWorldTransform(graphics, transform.Get()) != Gdiplus::Ok) return std::nullopt;
  float m[6] = {};
  if (GdipGetMatrixElements(transform.Get(), m) != Gdiplus::Ok) return std::nullopt;
  // Only a positive uniform scale with no shear or rotation passes; m[4] and m[5] are the shift. A
  // 150% window with no other transform gives {1.5, 0, 0, 1.5, 0, 0}, which is scale 1.5 with no
  // shift.
  if (m[0] <= 0 || m[0] != m[3] || m[1] != 0 || m[2] != 0) return std::nullopt;
  return RunPlacement{m[0], m[4], m[5]};
}

bool IsWhole(float value) { return value == std::floor(value); }

// The run drawn into a transparent picture of its device size (`width` x
// `height` logical pixels at `scale`).
UniqueGpBitmap DrawRun(GpGraphics* target, const std::wstring& text, GpFont* font, ArgbColor color,
                       GpStringFormat* format, int width, int height, float scale) {
  UniqueGpBitmap picture;
  // Truncation loses nothing here, because DrawKeptTextRun has already checked that both products
  // are whole.
  const int deviceWidth = static_cast<int>(static_cast<float>(width) * scale);
  const int deviceHeight = static_cast<int>(static_cast<float>(height) * scale);
  if (GdipCreateBitmapFromScan0(deviceWidth, deviceHeight, 0, kPixelFormatArgb, nullptr, picture.Put()) != Gdiplus::Ok) {
    return UniqueGpBitmap();
  }
  UniqueGpGraphics graphics;
  GpGraphics* created = nullptr;
  if (GdipGetImageGraphicsContext(picture.Get(), &created) != Gdiplus::Ok) return UniqueGpBitmap();
  graphics.Reset(created);
  // Cleared to fully transparent, so only the text's own pixels are blended later.
  GdipGraphicsClear(created, 0);
  // The target's hint and smoothing are copied so the glyphs match what drawing on the target
  // would give; a failed read falls back to the defaults.
  Gdiplus::TextRenderingHint hint = Gdiplus::TextRenderingHintSystemDefault;
  GdipGetTextRenderingHint(target, &hint);
  GdipSetTextRenderingHint(created, hint);
  Gdiplus::SmoothingMode smoothing = Gdiplus::SmoothingModeDefault;
  GdipGetSmoothingMode(target, &smoothing);
  GdipSetSmoothingMode(created, smoothing);
  // Prepending the scale renders the layout, given in logical pixels, at device resolution, as the
  // target's own transform would.
  if (scale != 1.0f) GdipScaleWorldTransform(created, scale, scale, Gdiplus::MatrixOrderPrepend);
  GpSolidFill* brush = nullptr;
  if (GdipCreateSolidFill(color, &brush) != Gdiplus::Ok) return UniqueGpBitmap();
  UniqueGpBrush ownedBrush(brush);
  const GpRectF layout(0, 0, static_cast<float>(width), static_cast<float>(height));
  if (GdipDrawString(created, text.c_str(), -1, font, &layout, format, brush) != Gdiplus::Ok) return UniqueGpBitmap();
  // A synchronous flush makes the drawing complete before the bitmap is cached and blended.
  GdipFlush(created, Gdiplus::FlushIntentionSync);
  return picture;
}

}  // namespace

bool DrawKeptTextRun(GpGraphics* graphics, const RectF& rect, const std::wstring& text, GpFont* font,
                     ArgbColor color, GpStringFormat* format) {
  RunCache& cache = Cache();
  const std::lock_guard<std::mutex> hold(cache.lock);
  // Any failed check from here on returns false with nothing drawn, and the lock guard releases
  // the mutex.
  if (!cache.enabled || !graphics || !font || text.empty() || text.size() > kMaxRunLength) return false;
  if (rect.x != std::floor(rect.x) || rect.y != std::floor(rect.y)) return false;
  const int width = static_cast<int>(rect.width);
  const int height = static_cast<int>(rect.height);
  // Width and height must be whole and within kMaxRunWidth x kMaxRunHeight logical pixels.
  if (width <= 0 || height <= 0 || width > kMaxRunWidth || height > kMaxRunHeight || width != rect.width ||
      height != rect.height) {
    return false;
  }
  const std::optional<RunPlacement> placement = PlacementOf(graphics);
  if (!placement) return false;
  // The picture lands on whole device pixels, as the direct drawing would.
  const float scale = placement->scale;
  const float deviceX = rect.x * scale + placement->dx;
  const float deviceY = rect.y * scale + placement->dy;
  // At scale 1.5, a rectangle {10, 20, 100, 16} maps to x 15, y 30 and 150x24 device pixels, all
  // whole. A width of 101 would give 151.5, and the run would be drawn directly.
  if (!IsWhole(deviceX) || !IsWhole(deviceY) || !IsWhole(static_cast<float>(width) * scale) ||
      !IsWhole(static_cast<float>(height) * scale)) {
    return false;
  }
  const int deviceWidth = static_cast<int>(static_cast<float>(width) * scale);
  const int deviceHeight = static_cast<int>(static_cast<float>(height) * scale);
  if (deviceWidth > kMaxRunWidth * 2 || deviceHeight > kMaxRunHeight * 2) return false;
  // The NUL separates the text from the appended settings; the scale comes last, so each device
  // scale keeps its own picture.
  std::wstring key = text;
  key += L'\0';
  if (!AppendSettings(key, graphics, font, color, format, width, height)) return false;
  AppendNumber(key, scale);

  GpBitmap* picture = nullptr;
  if (const auto found = cache.index.find(key); found != cache.index.end()) {
    // A hit moves to the front; splice keeps the iterator stored in the index valid.
    cache.runs.splice(cache.runs.begin(), cache.runs, found->second);
    picture = found->second->picture.Get();
  } else {
    UniqueGpBitmap drawn = DrawRun(graphics, text, font, color, format, width, height, scale);
    if (!drawn) return false;
    const std::int64_t pixels = static_cast<std::int64_t>(deviceWidth) * deviceHeight;
    // Evicts from the back until there is room for one more run and its pixels. A run has at most
    // 4096x512 = 2M device pixels, so it always fits once the list is empty.
    while (!cache.runs.empty() && (cache.runs.size() >= kMaxRuns || cache.pixels + pixels > kMaxPixels)) {
      cache.DropOldest();
    }
    // The KeptRun gets a copy of the key and the index takes the original by move.
    cache.runs.push_front(KeptRun{key, std::move(drawn), pixels});
    cache.index.emplace(std::move(key), cache.runs.begin());
    cache.pixels += pixels;
    picture = cache.runs.front().picture.Get();
  }
  // At scale 1 the graphics's own shift places the picture, and that shift was already checked to
  // be whole.
  if (scale == 1.0f) {
    return GdipDrawImageRectRectI(graphics, picture, static_cast<INT>(rect.x), static_cast<INT>(rect.y), width, height,
                                  0, 0, width, height, Gdiplus::UnitPixel, nullptr, nullptr, nullptr) == Gdiplus::Ok;
  }
  // The picture already holds device pixels: it is laid down 1:1, without the scale.
  UniqueGpMatrix saved;
  if (GdipCreateMatrix(saved.Put()) != Gdiplus::Ok || GdipGetWorldTransform(graphics, saved.Get()) != Gdiplus::Ok) {
    return false;
  }
  // With the transform reset, the picture is drawn at deviceX and deviceY, 1:1 on device pixels.
  // The saved transform is restored whether or not the draw succeeded.
  GdipResetWorldTransform(graphics);
  const bool drawn = GdipDrawImageRectRectI(graphics, picture, static_cast<INT>(deviceX), static_cast<INT>(deviceY),
                                            deviceWidth, deviceHeight, 0, 0, deviceWidth, deviceHeight,
                                            Gdiplus::UnitPixel, nullptr, nullptr, nullptr) == Gdiplus::Ok;
  GdipSetWorldTransform(graphics, saved.Get());
  return drawn;
}

// Disabling also frees every picture, so re-enabling after a disable starts from an empty cache.
void UseTextRunCache(bool enabled) {
  RunCache& cache = Cache();
  const std::lock_guard<std::mutex> hold(cache.lock);
  cache.enabled = enabled;
  if (!enabled) cache.Clear();
}

bool TextRunCacheEnabled() {
  RunCache& cache = Cache();
  const std::lock_guard<std::mutex> hold(cache.lock);
  return cache.enabled;
}

// The count at the moment of the call; other threads may change it as soon as the lock is
// released.
int KeptTextRunCount() {
  RunCache& cache = Cache();
  const std::lock_guard<std::mutex> hold(cache.lock);
  return static_cast<int>(cache.runs.size());
}

}  // namespace draw
