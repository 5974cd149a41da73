/*
 * Decides what an edit box takes in. AcceptsCharacter judges one typed code, PrepareForInsert
 * applies the same rule to pasted text one character at a time and turns every line break into CR
 * LF, and LimitToCapacity trims text to the bytes left.
 */
#include "ui/controls/edit/edit_input_filter.h"

#include "ui/controls/edit/edit_buffer.h"
#include "ui/controls/edit/edit_chars.h"

namespace edit_input_filter {

bool AcceptsCharacter(int inputMode, int code, std::string_view currentText) {
  if (code < 28 || code > 126) return false;
  if (inputMode == edit_input_mode::kInteger) return (code >= '0' && code <= '9') || code == '-';
  if (inputMode == edit_input_mode::kDecimal) {
    if (code < 45 || code > 57) return false;
    // A dot already in the box refuses another: with "3.1" in the box, "." returns false while "/"
    // and digits still pass.
    return code != '.' || currentText.find('.') == std::string_view::npos;
  }
  return true;
}

std::string PrepareForInsert(int inputMode, std::string_view text, std::string_view currentText) {
  const bool numeric = inputMode == edit_input_mode::kInteger || inputMode == edit_input_mode::kDecimal;
  std::string out;
  out.reserve(text.size());
  std::string seen(currentText);  // what the decimal filter's "one dot" rule looks at
  for (size_t i = 0; i < text.size();) {
    const int bytes = edit_chars::CharBytesAt(text, i);
    const char c = text[i];
    if (bytes == 1 && (c == '\r' || c == '\n')) {
      // CR LF, lone CR and lone LF are each one line break.
      i += (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ? 2 : 1;
      if (!numeric) out += "\r\n";
      continue;
    }
    if (bytes == 1 && c == '\0') {
      ++i;
      continue;
    }
    if (numeric) {
      if (bytes == 1 && AcceptsCharacter(inputMode, static_cast<unsigned char>(c), seen)) {
        out.push_back(c);
        // Each accepted character joins `seen`, so the one-dot rule also covers the paste itself:
        // "1.2.3" pasted into an empty decimal box gives "1.23".
        seen.push_back(c);
      }
    } else {
      out.append(text.substr(i, static_cast<size_t>(bytes)));
    }
    i += static_cast<size_t>(bytes);
  }
  return out;
}

std::string LimitToCapacity(std::string_view text, size_t currentBytes, size_t limitBytes) {
  if (currentBytes >= limitBytes) return {};
  const size_t room = limitBytes - currentBytes;
  if (text.size() <= room) return std::string(text);
  size_t cut = edit_chars::BoundaryAtOrBefore(text, room);
  // A cut that lands between CR and LF steps back one: if the boundary found in "a\r\nb" is 2,
  // just after the CR, only "a" is kept.
  if (cut > 0 && text[cut - 1] == '\r' && cut < text.size() && text[cut] == '\n') --cut;
  return std::string(text.substr(0, cut));
}

}  // namespace edit_input_filter
