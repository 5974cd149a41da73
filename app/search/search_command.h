#pragma once
// The search command behind the "搜索" button, as logic over what the
// window read from its controls and the window's current site profile. The
// window reads the boxes and radio buttons into SearchInputs, calls
// SearchCommand, then either shows the message box it names or makes the
// snapshot's profile its current one and starts the search with it.
#include <optional>
#include <string>

#include "app/search/search_worker.h"
#include "app/search/site_profiles.h"

// The controls' state when "搜索" was pressed (code page 936 texts).
struct SearchInputs {
  std::string keyword;                   // keywordEdit
  std::string countText;                 // countEdit
  std::optional<SearchService> service;  // the checked radio button; nullopt when none is
  std::string customDomain;              // domainEdit
};

// Which validation message box to show instead of searching.
enum class SearchValidation {
  None,               // valid: start the search
  EmptyKeyword,       // "请先输入欲查询资料的名称！"
  EmptyCustomDomain,  // "请输入欲查询网盘的域名，如‘…’，‘…’等等！"
};

struct SearchCommandResult {
  SearchValidation validation = SearchValidation::None;
  std::string message;                    // the box's text; empty when None
  std::optional<SearchSnapshot> snapshot;  // the search to start; set when None
};

// Validates the inputs; when they pass, returns the snapshot of the new
// search, whose profile is the checked service's, or `current` when no radio
// button is checked. A keyword of blanks is not empty. The domain typed for
// "自定义" is taken as typed (the request encodes what it must).
SearchCommandResult SearchCommand(const SearchInputs& inputs, const SiteProfile& current);

// The message of each validation box.
std::string ValidationMessage(SearchValidation validation);
