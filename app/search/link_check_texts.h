#pragma once
// The link check's user-facing texts, code page 936.
#include <string_view>

namespace link_check_text {

// The four states a checked row shows.
inline constexpr std::string_view kValid = "\xD3\xD0\xD0\xA7";                    // 有效
inline constexpr std::string_view kDead = "\xCA\xA7\xD0\xA7";                     // 失效
inline constexpr std::string_view kNeedsCode = "\xD0\xE8\xCC\xE1\xC8\xA1\xC2\xEB";  // 需提取码
inline constexpr std::string_view kUnknown = "\xCE\xB4\xD6\xAA";                  // 未知

// Reasons for the cell tooltip.
inline constexpr std::string_view kRedirectedTo = "\xCC\xF8\xD7\xAA\xB5\xBD ";  // "跳转到 " + target
inline constexpr std::string_view kPageText = "\xD2\xB3\xC3\xE6\xCE\xC4\xD7\xD6: ";  // "页面文字: " + text
inline constexpr std::string_view kNothingDecides =  // 页面没有可判定的文字
    "\xD2\xB3\xC3\xE6\xC3\xBB\xD3\xD0\xBF\xC9\xC5\xD0\xB6\xA8\xB5\xC4\xCE\xC4\xD7\xD6";
inline constexpr std::string_view kNotCheckable =  // 链接不可检查
    "\xC1\xB4\xBD\xD3\xB2\xBB\xBF\xC9\xBC\xEC\xB2\xE9";

}  // namespace link_check_text
