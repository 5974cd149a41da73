#pragma once
// The search command behind the "搜索" button, as logic over what the
// window read from its controls. The window reads the boxes and radio
// buttons into SearchInputs, calls SearchCommand, then either shows the
// message box it names or starts the search with the snapshot it returns.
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

// Validates the inputs; when they pass, makes the chosen profile the current
// one and returns the snapshot of the new search. A keyword of blanks is not
// empty. With no radio button checked the current profile stays. The domain
// typed for "自定义" is taken as typed (the request encodes what it must).
SearchCommandResult SearchCommand(const SearchInputs& inputs);

// The message of each validation box.
std::string ValidationMessage(SearchValidation validation);

// The current site profile (`currentDomain`, `currentPattern`): replaced by
// every search command that passes validation, read under a lock.
SiteProfile CurrentSiteProfile();
// Exit routine: releases the profile texts.
void ReleaseSiteProfile();
