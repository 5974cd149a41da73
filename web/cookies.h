#pragma once
// A small cookie jar kept as plain text: items "name=value" separated by ";".
// The web request folds the cookies a server sets into the caller's jar with
// MergeCookies. There is no expiry, domain or path handling. Texts are code
// page 936 (see web/text_helpers.h); comparisons are exact and case-sensitive.

#include <string>
#include <string_view>
#include <vector>

// Folds `fresh` into `jar` and returns the new jar, which is also stored back
// into `jar`. Blanks are removed from both inputs first (and `fresh` comes
// back without them). Order of the result: the fresh items as the server sent
// them, then the old items whose names the server did not set; items ending
// in "=deleted" are dropped, exact repeats are dropped, items are joined by
// "; ".
std::string MergeCookies(std::string& jar, std::string& fresh);

// The bytes of an item before its first "=", trimmed; the whole item, trimmed,
// when it has no "=".
std::string CookieName(std::string_view item);

// True when some item of `items` has exactly the cookie name `name`.
bool HasCookieName(const std::vector<std::string>& items, std::string_view name);

// `text` split at `separator`, exact repeats dropped (the first is kept), and
// joined again with `separator`.
std::string JoinUnique(std::string_view text, std::string_view separator);

// 1-based position of the first item exactly equal to `text`; -1 when absent.
int IndexOfItem(const std::vector<std::string>& items, std::string_view text);
