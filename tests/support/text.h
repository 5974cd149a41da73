#pragma once
// Text helpers for tests: source literals are UTF-8, the program's texts are code page 936.
#include <string>
#include <string_view>

namespace testing_support {

// UTF-8 literal -> code page 936 bytes.
std::string Gbk(std::string_view utf8);
// UTF-8 literal -> UTF-16.
std::wstring Wide(std::string_view utf8);
// Code page 936 bytes -> UTF-8 (for readable failure messages).
std::string GbkToUtf8(std::string_view gbk);

}  // namespace testing_support
