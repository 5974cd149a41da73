#include "web/cookies.h"

#include "web/text_helpers.h"

namespace {

// A server deletes a cookie by setting it to this value.
constexpr std::string_view kDeletedSuffix = "=deleted";

bool IsDeletedItem(std::string_view item) { return item.ends_with(kDeletedSuffix); }

}  // namespace

std::string MergeCookies(std::string& jar, std::string& fresh) {
  jar = RemoveBlanks(jar);
  fresh = RemoveBlanks(fresh);

  const std::vector<std::string> old = SplitText(jar, ";");
  std::vector<std::string> merged = SplitText(fresh, ";");
  // `merged` grows while old items are taken, so of several old items with one
  // name only the first is kept, and a fresh item always wins.
  for (const std::string& item : old) {
    if (!HasCookieName(merged, CookieName(item))) merged.push_back(item);
  }

  std::string out;
  for (const std::string& item : merged) {
    if (IsDeletedItem(item)) continue;
    out += item;
    out += "; ";
  }
  if (out.size() >= 2) out.resize(out.size() - 2);

  jar = JoinUnique(out, "; ");
  return jar;
}

std::string CookieName(std::string_view item) {
  const int equals = FindInText(item, "=");
  if (equals == -1) return TrimBlanks(item);
  return TrimBlanks(item.substr(0, static_cast<std::size_t>(equals) - 1));
}

bool HasCookieName(const std::vector<std::string>& items, std::string_view name) {
  for (const std::string& item : items) {
    if (CookieName(item) == name) return true;
  }
  return false;
}

std::string JoinUnique(std::string_view text, std::string_view separator) {
  std::vector<std::string> taken;
  std::string out;
  for (std::string& piece : SplitText(text, separator)) {
    if (IndexOfItem(taken, piece) != -1) continue;
    out += piece;
    out += separator;
    taken.push_back(std::move(piece));
  }
  if (out.size() >= separator.size()) out.resize(out.size() - separator.size());
  return out;
}

int IndexOfItem(const std::vector<std::string>& items, std::string_view text) {
  for (std::size_t i = 0; i < items.size(); ++i) {
    if (items[i] == text) return static_cast<int>(i) + 1;
  }
  return -1;
}
