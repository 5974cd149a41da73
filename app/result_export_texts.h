#pragma once
// Texts of exporting the results, code page 936.
#include <string_view>

namespace export_text {

// "无法保存文件" + " “path”：" + reason + "。"
inline constexpr std::string_view kCannotSave = "\xCE\xDE\xB7\xA8\xB1\xA3\xB4\xE6\xCE\xC4\xBC\xFE";  // 无法保存文件
inline constexpr std::string_view kOpenQuote = " \xA1\xB0";         // “
inline constexpr std::string_view kCloseQuote = "\xA1\xB1\xA3\xBA";  // ”：
inline constexpr std::string_view kFullStop = "\xA1\xA3";            // 。

inline constexpr std::string_view kFolderMissing =  // 文件夹不存在或路径无效
    "\xCE\xC4\xBC\xFE\xBC\xD0\xB2\xBB\xB4\xE6\xD4\xDA\xBB\xF2\xC2\xB7\xBE\xB6\xCE\xDE\xD0\xA7";
inline constexpr std::string_view kIsFolder =  // 这是一个文件夹
    "\xD5\xE2\xCA\xC7\xD2\xBB\xB8\xF6\xCE\xC4\xBC\xFE\xBC\xD0";
inline constexpr std::string_view kReadOnly =  // 文件是只读的
    "\xCE\xC4\xBC\xFE\xCA\xC7\xD6\xBB\xB6\xC1\xB5\xC4";
// Windows answers a rename over a file another program holds open the same way.
inline constexpr std::string_view kAccessDenied =  // 没有写入权限，或文件正被其他程序使用
    "\xC3\xBB\xD3\xD0\xD0\xB4\xC8\xEB\xC8\xA8\xCF\xDE\xA3\xAC\xBB\xF2\xCE\xC4\xBC\xFE\xD5\xFD\xB1\xBB\xC6\xE4"
    "\xCB\xFB\xB3\xCC\xD0\xF2\xCA\xB9\xD3\xC3";
inline constexpr std::string_view kInUse =  // 文件正被其他程序使用
    "\xCE\xC4\xBC\xFE\xD5\xFD\xB1\xBB\xC6\xE4\xCB\xFB\xB3\xCC\xD0\xF2\xCA\xB9\xD3\xC3";
inline constexpr std::string_view kDiskFull =  // 磁盘空间不足
    "\xB4\xC5\xC5\xCC\xBF\xD5\xBC\xE4\xB2\xBB\xD7\xE3";
inline constexpr std::string_view kSystemError = "\xCF\xB5\xCD\xB3\xB4\xED\xCE\xF3 ";  // 系统错误 (then the code)

// The save dialog.
inline constexpr wchar_t kDialogFilter[] =  // CSV 文件 (*.csv), 所有文件 (*.*)
    L"CSV \u6587\u4EF6 (*.csv)\0*.csv\0\u6240\u6709\u6587\u4EF6 (*.*)\0*.*\0";
inline constexpr wchar_t kDialogTitle[] = L"\u5BFC\u51FA\u7ED3\u679C";  // 导出结果

// The 地址 cell of a row whose link was never checked.
inline constexpr std::string_view kOpenAction = "\xCB\xAB\xBB\xF7\xB4\xF2\xBF\xAA";  // 双击打开

}  // namespace export_text
