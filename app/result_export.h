#pragma once
// Taking the results out of the program: "导出结果…" (the save dialog, then a
// CSV file written whole) and "复制全部链接" (every link on the clipboard).
// UI thread. The list is read under one update scope, so rows a search
// appends meanwhile are either wholly in the export or not at all.
#include <windows.h>

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/search/result_export_format.h"

class Ex_ListView;

// The list's rows in list order, as exported. A 地址 cell that still says
// "双击打开" (its link was never checked) exports an empty state.
std::vector<ExportRow> ExportRowsOf(Ex_ListView& list);

// The hidden link cells in list order.
std::vector<std::string> LinksOf(Ex_ListView& list);

// Writes the list as a CSV file at `path` (see WriteWholeFile). Returns
// nothing on success, else the sentence for the message box.
std::optional<std::string> ExportResults(Ex_ListView& list, const std::wstring& path);

// Puts every link, one a line in list order, on the clipboard. False when
// there is no link or the clipboard cannot be opened.
bool CopyAllLinks(HWND owner, Ex_ListView& list);

// The standard save dialog for a CSV file, suggesting a name made from the
// keyword (code page 936); it asks before replacing a file. The chosen path,
// or nothing when the user cancelled.
std::optional<std::wstring> AskExportPath(HWND owner, std::string_view keyword);
