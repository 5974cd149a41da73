#pragma once
// Texts of the link check in the main window, code page 936 (the states
// themselves are in app/search/link_check_texts.h).
#include <string>

#include "base/text_codec.h"

namespace link_view_text {

// The result list's row menu.
inline std::wstring CheckLinkItem() { return L"检查链接"; }
inline std::wstring CheckAllLinksItem() { return L"检查全部链接"; }
inline std::wstring CopyAllLinksItem() { return L"复制全部链接"; }
inline std::wstring ExportItem() { return L"导出结果…"; }

// The status line: "检查中 35/100" while checking, "已停止 35/100" once
// stopped, then the summary "有效 40 · 失效 50 · 需提取码 5 · 未知 5".
inline std::string Checking() { return ToNarrow(L"检查中 "); }
inline std::string Stopped() { return ToNarrow(L"已停止 "); }
inline std::string StoppedLine() { return ToNarrow(L"检查已停止，已检查 "); }
inline std::string Separator() { return ToNarrow(L" · "); }
// The status tooltip's list of unknown links: a heading, a line per row
// ("序号 12: 连接超时"), and what did not fit.
inline std::string UnknownHeading() { return ToNarrow(L"未知的链接:"); }
inline std::string RowWord() { return ToNarrow(L"序号 "); }
inline std::string MoreBefore() { return ToNarrow(L"……还有 "); }
inline std::string MoreAfter() { return ToNarrow(L" 个"); }

}  // namespace link_view_text
