#pragma once
// Opening a result's link in the default browser, and the rule that decides
// which links may reach the shell (or be requested by the link check).
#include <functional>
#include <optional>
#include <string>
#include <string_view>

// The address a result's link (code page 936 text) becomes for the shell,
// or nullopt when the link does not pass the rule:
//   - "http://" or "https://", the scheme in any letter case;
//   - then a host of ASCII letters, digits, '-' and '.', optionally ":" and
//     a port, with no user-info part ("@");
//   - then nothing, or a path, query or fragment of printable ASCII without
//     quotes (" and '), backslashes or blanks. Its non-ASCII characters are
//     written as the percent escapes of their UTF-8 bytes first, as browsers
//     send such addresses ("/中" becomes "/%E4%B8%AD"); bytes that are not
//     code page 936 reject the link.
// So a file: or javascript: address, a program or share path, a quote that
// would end an argument, a full-width "／／" or a host hidden behind "@"
// never reach the shell.
std::optional<std::string> ShellLinkFor(std::string_view link);

// ShellLinkFor(link) has a value.
bool IsOpenableLink(std::string_view link);

// Hands ShellLinkFor(link) to the shell's "open" when there is one; returns
// whether it did.
bool OpenResultLink(std::string_view link);

// Replaces what OpenResultLink hands an openable link to (the shell by
// default); an empty function restores the shell. For tests.
void SetLinkOpenerForTesting(std::function<void(const std::string&)> opener);
