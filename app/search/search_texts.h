/*
 * Holds the fixed code page 936 texts the search shows in the status line, its tooltip, the result
 * rows and the validation boxes, as inline string_view constants shared by every file that
 * includes them. The worker picks among them: FailureStatus chooses the status line, FailureDetail
 * the tooltip detail, and PageNote wraps a detail with a page number.
 */
#pragma once
// The search's user-facing texts, code page 936.
#include <string_view>

namespace search_text {

// ShowTotal appends the engine's number right after this prefix and cuts the whole line to
// kMaxStatusBytes, so the prefix counts against that bound.
inline constexpr std::string_view kTotalPrefix = "\xD7\xCA\xD4\xB4\xCA\xFD:";                   // 资源数:
// FailureStatus gives kNotRecognised for a foreign redirect or too many redirects and this text
// for every other failure.
inline constexpr std::string_view kConnectionFailed = "\xC1\xAC\xBD\xD3\xCA\xA7\xB0\xDC";      // 连接失败
inline constexpr std::string_view kNotRecognised = "\xCE\xDE\xB7\xA8\xCA\xB6\xB1\xF0";         // 无法识别
inline constexpr std::string_view kUnknownSize = "\xCE\xB4\xD6\xAA";                           // 未知
inline constexpr std::string_view kOpenAction = "\xCB\xAB\xBB\xF7\xB4\xF2\xBF\xAA";            // 双击打开
inline constexpr std::string_view kOutOfMemory = "\xC4\xDA\xB4\xE6\xB2\xBB\xD7\xE3";          // 内存不足
inline constexpr std::string_view kStopped = "\xD2\xD1\xCD\xA3\xD6\xB9";                         // 已停止
// Shortened reserves this mark's two bytes within the byte bound before it cuts, then appends the
// mark.
inline constexpr std::string_view kEllipsis = "\xA1\xAD";                                           // …

// The two validation message boxes of the search command.
inline constexpr std::string_view kEmptyKeyword =  // 请先输入欲查询资料的名称！
    "\xC7\xEB\xCF\xC8\xCA\xE4\xC8\xEB\xD3\xFB\xB2\xE9\xD1\xAF\xD7\xCA\xC1\xCF\xB5\xC4\xC3\xFB\xB3\xC6\xA3\xA1";
inline constexpr std::string_view kEmptyDomainStart =  // 请输入欲查询网盘的域名，如‘
    "\xC7\xEB\xCA\xE4\xC8\xEB\xD3\xFB\xB2\xE9\xD1\xAF\xCD\xF8\xC5\xCC\xB5\xC4\xD3\xF2\xC3\xFB\xA3\xAC\xC8\xE7\xA1\xAE";
inline constexpr std::string_view kEmptyDomainBetween = "\xA1\xAF\xA3\xAC\xA1\xAE";            // ’，‘
inline constexpr std::string_view kEmptyDomainEnd = "\xA1\xAF\xB5\xC8\xB5\xC8\xA3\xA1";         // ’等等！

// Details for the status tooltip.
inline constexpr std::string_view kTimedOut = "\xC1\xAC\xBD\xD3\xB3\xAC\xCA\xB1";              // 连接超时
// FailureDetail returns the next four for Send or Read failures that are not timeouts: a
// name-resolution error, a refused connection, an aborted or reset connection, and, for a Read
// failure with any other error, kConnectionBroken again.
inline constexpr std::string_view kHostNotFound = "\xD5\xD2\xB2\xBB\xB5\xBD\xB7\xFE\xCE\xF1\xC6\xF7";  // 找不到服务器
inline constexpr std::string_view kCannotConnect =  // 无法连接服务器
    "\xCE\xDE\xB7\xA8\xC1\xAC\xBD\xD3\xB7\xFE\xCE\xF1\xC6\xF7";
inline constexpr std::string_view kConnectionBroken = "\xC1\xAC\xBD\xD3\xD6\xD0\xB6\xCF";      // 连接中断
inline constexpr std::string_view kPageTooLarge = "\xD2\xB3\xC3\xE6\xB9\xFD\xB4\xF3";          // 页面过大
// Used only when the request had no failure, its HTTP status is below 400 and the body is empty.
inline constexpr std::string_view kEmptyPage = "\xBF\xD5\xB0\xD7\xD2\xB3\xC3\xE6";             // 空白页面
inline constexpr std::string_view kRequestNotMade = "\xCE\xDE\xB7\xA8\xB7\xA2\xB3\xF6\xC7\xEB\xC7\xF3";  // 无法发出请求
// A Send failure with an unmapped error gets this text plus " " and the error number when that
// number is not 0.
inline constexpr std::string_view kConnectionError = "\xC1\xAC\xBD\xD3\xB4\xED\xCE\xF3";       // 连接错误
inline constexpr std::string_view kNotAResultPage =  // 页面不是搜索结果
    "\xD2\xB3\xC3\xE6\xB2\xBB\xCA\xC7\xCB\xD1\xCB\xF7\xBD\xE1\xB9\xFB";
// FailureDetail follows it with ": " and the redirect's host, or with at most 80 bytes of the
// target.
inline constexpr std::string_view kRedirectedAway =  // 跳转到其他网站
    "\xCC\xF8\xD7\xAA\xB5\xBD\xC6\xE4\xCB\xFB\xCD\xF8\xD5\xBE";
inline constexpr std::string_view kTooManyRedirects =  // 跳转次数过多
    "\xCC\xF8\xD7\xAA\xB4\xCE\xCA\xFD\xB9\xFD\xB6\xE0";
// PageNote builds kPageWord, the decimal page number, kPageEnd, ": ", then the detail. For page 3
// this is kPageWord, "3", kPageEnd, ": " and the detail.
inline constexpr std::string_view kPageWord = "\xB5\xDA";  // 第 (before a page number)
inline constexpr std::string_view kPageEnd = "\xD2\xB3";   // 页 (after it)

}  // namespace search_text
