/*
 * Reads the result list under its update lock and turns it into either a CSV file or a clipboard
 * text with one link a line; AskExportPath runs the standard save dialog and yields a path of the
 * kind ExportResults writes to, while the column names, texts and CSV layout come from the result
 * column constants, the export texts and the export format.
 */
#include "app/result_export.h"

#include <commdlg.h>

#include "app/result_export_texts.h"
#include "app/search/result_sort.h"
#include "app/whole_file_write.h"
#include "base/text_codec.h"
#include "ui/controls/edit/edit_clipboard.h"
#include "ui/controls/list/list_view.h"

namespace {

// Room for a long path from the dialog, in characters.
constexpr std::size_t kPathBuffer = 32768;

}  // namespace

std::vector<ExportRow> ExportRowsOf(Ex_ListView& list) {
  std::vector<ExportRow> rows;
  auto scope = list.LockForUpdate();
  const int count = list.GetItemCount();
  rows.reserve(static_cast<std::size_t>(count));
  // Rows and columns are numbered from 1, so the loop runs from 1 through count; an empty list
  // yields no rows.
  for (int row = 1; row <= count; ++row) {
    ExportRow exported;
    exported.number = list.GetItemText(row, result_column::kNumber);
    exported.title = list.GetItemText(row, result_column::kTitle);
    exported.size = list.GetItemText(row, result_column::kSize);
    exported.link = list.GetItemText(row, result_column::kLink);
    exported.state = list.GetItemText(row, result_column::kState);
    // A state cell still holding the open-action text is exported empty.
    if (exported.state == export_text::kOpenAction) exported.state.clear();
    rows.push_back(std::move(exported));
  }
  return rows;
}

std::vector<std::string> LinksOf(Ex_ListView& list) {
  std::vector<std::string> links;
  auto scope = list.LockForUpdate();
  const int count = list.GetItemCount();
  links.reserve(static_cast<std::size_t>(count));
  for (int row = 1; row <= count; ++row) links.push_back(list.GetItemText(row, result_column::kLink));
  return links;
}

std::optional<std::string> ExportResults(Ex_ListView& list, const std::wstring& path) {
  return WriteWholeFile(path, ResultsCsv(ExportRowsOf(list)));
}

bool CopyAllLinks(HWND owner, Ex_ListView& list) {
  const std::string text = AllLinksText(LinksOf(list));
  // With no links the clipboard is left untouched and the call reports false.
  if (text.empty()) return false;
  return edit_clipboard::WriteText(owner, text);
}

std::optional<std::wstring> AskExportPath(HWND owner, std::string_view keyword) {
  std::wstring buffer(kPathBuffer, L'\0');
  const std::wstring suggested = DecodeCp936(ExportFileName(keyword));
  // At most kPathBuffer - 1 characters are copied, so the zero-filled buffer always keeps a
  // terminating zero for the dialog.
  suggested.copy(buffer.data(), std::min(suggested.size(), kPathBuffer - 1));
  OPENFILENAMEW dialog{};
  dialog.lStructSize = sizeof(dialog);
  dialog.hwndOwner = owner;
  dialog.lpstrFilter = export_text::kDialogFilter;
  dialog.nFilterIndex = 1;
  dialog.lpstrFile = buffer.data();
  dialog.nMaxFile = static_cast<DWORD>(buffer.size());
  dialog.lpstrTitle = export_text::kDialogTitle;
  dialog.lpstrDefExt = L"csv";
  dialog.Flags = OFN_EXPLORER | OFN_OVERWRITEPROMPT | OFN_PATHMUSTEXIST | OFN_NOCHANGEDIR | OFN_HIDEREADONLY;
  // False covers both a cancel and a dialog failure; either way no path is returned.
  if (!GetSaveFileNameW(&dialog)) return std::nullopt;
  // Cuts the buffer back to the zero-terminated path the dialog wrote.
  buffer.resize(wcsnlen(buffer.c_str(), buffer.size()));
  if (buffer.empty()) return std::nullopt;
  return buffer;
}
