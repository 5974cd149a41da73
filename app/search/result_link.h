#pragma once
// Opening a result's link in the default browser.
#include <functional>
#include <string>
#include <string_view>

// True only for an "http://" or "https://" address (scheme in any letter
// case) with a host and without blanks or control bytes. Anything else (a
// file: or javascript: address, a local or program path, an empty cell) is
// never handed to the shell.
bool IsOpenableLink(std::string_view link);

// Hands `link` (code page 936) to the shell's "open" when it is openable;
// returns whether it did.
bool OpenResultLink(std::string_view link);

// Replaces what OpenResultLink hands an openable link to (the shell by
// default); an empty function restores the shell. For tests.
void SetLinkOpenerForTesting(std::function<void(const std::string&)> opener);
