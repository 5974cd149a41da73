#pragma once
// Ex_StringFormat: a small owner object around a GDI+ string format.
//
// Controls use it to build the format they then keep for themselves: create
// it with `owns` false, set alignment, trimming and hotkey prefix, and take
// the handle (BuildControlStringFormat below does exactly that).
#include <windows.h>

#include <optional>

#include "base/gdiplus_api.h"
#include "base/handles.h"

// StringFormatFlagsNoWrap: the flags every control format starts from.
inline constexpr int kStringFormatNoWrap = 0x1000;

// The property operations on a format handle, shared by Ex_StringFormat and
// the text controls that keep a format of their own: with a value they set
// it; either way they return the current value (0 without a format).
namespace string_format {
int Align(GpStringFormat* format, std::optional<int> value);         // StringAlignment
int Trimming(GpStringFormat* format, std::optional<int> value);      // StringTrimming
int HotkeyPrefix(GpStringFormat* format, std::optional<int> value);  // HotkeyPrefix
int Flags(GpStringFormat* format, std::optional<int> value);         // StringFormatFlags
}  // namespace string_format

class Ex_StringFormat {
 public:
  Ex_StringFormat() = default;
  // Deletes the format when this object owns it.
  virtual ~Ex_StringFormat();
  // A plain copy would delete an owned format twice; Clone makes copies.
  Ex_StringFormat(const Ex_StringFormat&) = delete;
  Ex_StringFormat& operator=(const Ex_StringFormat&) = delete;
  Ex_StringFormat(Ex_StringFormat&& other) noexcept;
  Ex_StringFormat& operator=(Ex_StringFormat&& other) noexcept;

  // A copy: an owning object gets its own duplicate of the format; a
  // non-owning one copies the handle and stays non-owning.
  virtual Ex_StringFormat Clone() const;

  // Deletes the format held, whether owned or not, and forgets it.
  virtual void Delete();

  // Creates a new format with `flags` (StringFormatFlags) and `language`
  // (0 when absent). `owns` (default true) says whether this object deletes
  // the new format later. A format this object owned is deleted first; one it
  // had given away is left to its new keeper. True on success.
  virtual bool Create(int flags, std::optional<LANGID> language = std::nullopt, std::optional<bool> owns = std::nullopt);

  // Properties: with a value they set it; either way they return the current
  // value (0 when there is no format).
  virtual int Align(std::optional<int> value = std::nullopt);         // StringAlignment
  virtual int Trimming(std::optional<int> value = std::nullopt);      // StringTrimming
  virtual int HotkeyPrefix(std::optional<int> value = std::nullopt);  // HotkeyPrefix
  virtual int Flags(std::optional<int> value = std::nullopt);         // StringFormatFlags

  virtual GpStringFormat* GetHandle() const;

  bool Owns() const { return owns_; }
  // Hands the format over to the caller as its owner; this object is empty afterwards.
  UniqueGpStringFormat TakeHandle();

 private:
  UniqueGpStringFormat owned_;       // the format while owns_ is true
  GpStringFormat* given_ = nullptr;  // the format while owns_ is false; someone else deletes it
  bool owns_ = false;
};

// The format every text control builds: NoWrap, no language, then `align`,
// `trimming` and `hotkeyPrefix`, and finally `flags` when given (the label's
// word wrap replaces the flags with 0x6C00).
UniqueGpStringFormat BuildControlStringFormat(int align, int trimming, int hotkeyPrefix,
                                              std::optional<int> flags = std::nullopt);
