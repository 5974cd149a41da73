#pragma once
// The main window's own texts, code page 936 (the search's texts are in
// app/search/search_texts.h).
#include <string>

#include "base/text_codec.h"

namespace window_text {

inline std::string KeywordCaption() { return ToNarrow(L"欲查找的资料"); }
inline std::string CountCaption() { return ToNarrow(L"返回数量"); }
inline std::string FirstService() { return ToNarrow(L"百度网盘"); }
inline std::string SecondService() { return ToNarrow(L"华为网盘"); }
inline std::string ThirdService() { return ToNarrow(L"115网盘"); }
inline std::string CustomService() { return ToNarrow(L"自定义"); }
inline std::string DefaultCount() { return "100"; }
inline std::string SearchButton() { return ToNarrow(L"搜索"); }
inline std::string Promotion() { return ToNarrow(L"一个关键字，搜遍网盘里公开分享的资料"); }
inline std::string InitialStatus() { return ToNarrow(L"资源数:0"); }

// Column headers of the result list.
inline std::string NumberColumn() { return ToNarrow(L"序号"); }
inline std::string TitleColumn() { return ToNarrow(L"文件标题"); }
inline std::string SizeColumn() { return ToNarrow(L"文件大小"); }
inline std::string LinkColumn() { return "URL"; }
inline std::string ActionColumn() { return ToNarrow(L"地址"); }

// The caption buttons' boxes.
inline std::string MenuBox() { return ToNarrow(L"菜单"); }
inline std::string SettingsBox() { return ToNarrow(L"设置"); }

// The result list's right-click menu.
inline std::wstring OpenLinkItem() { return L"打开链接"; }
inline std::wstring CopyLinkItem() { return L"复制链接"; }

}  // namespace window_text
