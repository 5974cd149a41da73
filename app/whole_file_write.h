#pragma once
// Writing a file whole or not at all: the bytes go to a temporary file in
// the target's folder, which then replaces the target in one rename. A
// failure at any step leaves the target as it was (or absent) and removes
// the temporary file.
#include <optional>
#include <string>
#include <string_view>

// Writes `bytes` as the file `path`, replacing a file already there. Returns
// nothing on success, else a sentence for a message box (code page 936)
// naming the file and the reason.
std::optional<std::string> WriteWholeFile(const std::wstring& path, std::string_view bytes);
