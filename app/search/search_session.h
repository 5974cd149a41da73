#pragma once
// The main window's searches: one set of workers writing to the window's
// SearchResults, and the hooks the window and the application call.
//
//   OnWindowCreated:  BindSearchResults(uiThreadResults), where
//                     uiThreadResults is a UiThreadResults around the
//                     window's own SearchResults over its controls;
//   OnSearchClicked:  RunSearchCommand(ReadSearchInputs(), ShowBox);
//   window closing:   EndSearches() (the application calls it before the
//                     controls are destroyed and again before clean-up).
#include <functional>
#include <string>

#include "app/search/search_command.h"
#include "app/search/search_workers.h"

// Binds the results target of every later search. `engine` is where the
// requests go; the program never passes it (tests point it at a local
// server). Binding again ends the searches of the previous binding first.
void BindSearchResults(SearchResults& results, SearchEngine engine = SearchEngine{});

// Starts a search; false when nothing is bound, the searches were ended, or
// no thread could be started.
bool StartSearch(SearchSnapshot snapshot);

// The "搜索" handler's logic: validates `inputs`; a failed validation calls
// `showMessage` with the box's text, otherwise the search starts. Never
// waits for the search.
void RunSearchCommand(const SearchInputs& inputs, const std::function<void(const std::string&)>& showMessage);

// Ends every running search and refuses new ones (see SearchWorkers::Shutdown).
// True when every worker thread ended in time. Safe to call more than once
// and when nothing was bound.
bool EndSearches(unsigned budgetMs = kShutdownBudgetMs);

// Worker threads of the bound searches that have not ended yet.
int RunningSearches();
