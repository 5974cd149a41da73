/*
 * Owns or lends a GDI+ string format, depending on owns_. An owned format lives in owned_ and is
 * deleted with the object. A non-owned one is a raw pointer in given_ that only Delete or
 * TakeHandle ever wraps for deletion. The free string_format functions set a property and then
 * read it back. The member versions route them through GetHandle, which picks owned_ or given_ by
 * owns_. BuildControlStringFormat uses this to create a non-owning format, set it up and hand it
 * off.
 */
#include "ui/gfx/string_format.h"

#include <utility>

Ex_StringFormat::~Ex_StringFormat() = default;  // owned_ deletes an owned format; a given-away one stays

Ex_StringFormat::Ex_StringFormat(Ex_StringFormat&& other) noexcept
    : owned_(std::move(other.owned_)), given_(std::exchange(other.given_, nullptr)), owns_(other.owns_) {}

Ex_StringFormat& Ex_StringFormat::operator=(Ex_StringFormat&& other) noexcept {
  if (this != &other) {
    owned_ = std::move(other.owned_);
    given_ = std::exchange(other.given_, nullptr);
    owns_ = other.owns_;
  }
  return *this;
}

Ex_StringFormat Ex_StringFormat::Clone() const {
  Ex_StringFormat copy;
  copy.owns_ = owns_;
  if (!owns_) {
    // A non-owning clone shares the very same handle. Neither object deletes it.
    copy.given_ = given_;
  } else if (owned_) {
    if (GdipCloneStringFormat(owned_.Get(), copy.owned_.Put()) != Gdiplus::Ok) copy.owned_.Reset();
  }
  return copy;
}

void Ex_StringFormat::Delete() {
  owned_.Reset();
  // An explicit Delete also removes a format that was given away.
  UniqueGpStringFormat given(std::exchange(given_, nullptr));
}

bool Ex_StringFormat::Create(int flags, std::optional<LANGID> language, std::optional<bool> owns) {
  owned_.Reset();
  // A previously given-away format is only forgotten here, not deleted.
  given_ = nullptr;
  owns_ = owns.value_or(true);
  UniqueGpStringFormat created;
  if (GdipCreateStringFormat(flags, language.value_or(0), created.Put()) != Gdiplus::Ok) return false;
  if (owns_) {
    owned_ = std::move(created);
  } else {
    given_ = created.Release();
  }
  return true;
}

namespace string_format {

int Align(GpStringFormat* format, std::optional<int> value) {
  if (!format) return 0;
  // The value is read back after setting it, so the result is what GDI+ actually holds for the
  // property.
  if (value) GdipSetStringFormatAlign(format, static_cast<Gdiplus::StringAlignment>(*value));
  Gdiplus::StringAlignment current = Gdiplus::StringAlignmentNear;
  GdipGetStringFormatAlign(format, &current);
  return static_cast<int>(current);
}

int Trimming(GpStringFormat* format, std::optional<int> value) {
  if (!format) return 0;
  if (value) GdipSetStringFormatTrimming(format, static_cast<Gdiplus::StringTrimming>(*value));
  Gdiplus::StringTrimming current = Gdiplus::StringTrimmingNone;
  GdipGetStringFormatTrimming(format, &current);
  return static_cast<int>(current);
}

int HotkeyPrefix(GpStringFormat* format, std::optional<int> value) {
  if (!format) return 0;
  if (value) GdipSetStringFormatHotkeyPrefix(format, *value);
  INT current = 0;
  GdipGetStringFormatHotkeyPrefix(format, &current);
  return current;
}

int Flags(GpStringFormat* format, std::optional<int> value) {
  if (!format) return 0;
  if (value) GdipSetStringFormatFlags(format, *value);
  INT current = 0;
  GdipGetStringFormatFlags(format, &current);
  return current;
}

}  // namespace string_format

int Ex_StringFormat::Align(std::optional<int> value) { return string_format::Align(GetHandle(), value); }
int Ex_StringFormat::Trimming(std::optional<int> value) { return string_format::Trimming(GetHandle(), value); }
int Ex_StringFormat::HotkeyPrefix(std::optional<int> value) { return string_format::HotkeyPrefix(GetHandle(), value); }
int Ex_StringFormat::Flags(std::optional<int> value) { return string_format::Flags(GetHandle(), value); }

GpStringFormat* Ex_StringFormat::GetHandle() const { return owns_ ? owned_.Get() : given_; }

UniqueGpStringFormat Ex_StringFormat::TakeHandle() {
  // owns_ is left as it is. The object is empty either way, because owned_ has been moved out or
  // given_ has been cleared.
  if (owns_) return std::move(owned_);
  return UniqueGpStringFormat(std::exchange(given_, nullptr));
}

UniqueGpStringFormat BuildControlStringFormat(int align, int trimming, int hotkeyPrefix, std::optional<int> flags) {
  Ex_StringFormat format;
  // The format is created non-owning, so TakeHandle wraps given_ for the caller and the local
  // object's destructor leaves it alone.
  if (!format.Create(kStringFormatNoWrap, std::nullopt, false)) return {};
  format.Align(align);
  format.Trimming(trimming);
  format.HotkeyPrefix(hotkeyPrefix);
  // Flags replaces all flags, including the starting NoWrap. Flags 0x6C00 do not have the 0x1000
  // bit set, so the result wraps.
  if (flags) format.Flags(*flags);
  return format.TakeHandle();
}
