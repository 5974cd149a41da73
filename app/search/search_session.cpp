#include "app/search/search_session.h"

#include <mutex>

namespace {

// Created on binding and never destroyed: it must not end during static
// destruction while the exit routine or a late worker may still use it.
std::mutex& SessionLock() {
  static std::mutex* lock = new std::mutex;
  return *lock;
}
SearchWorkers* boundWorkers = nullptr;

}  // namespace

void BindSearchResults(SearchResults& results, SearchEngine engine) {
  std::lock_guard<std::mutex> guard(SessionLock());
  if (boundWorkers) {
    boundWorkers->Shutdown();
    delete boundWorkers;
  }
  boundWorkers = new SearchWorkers(results, std::move(engine));
}

bool StartSearch(SearchSnapshot snapshot) {
  std::lock_guard<std::mutex> guard(SessionLock());
  return boundWorkers && boundWorkers->Start(std::move(snapshot));
}

void RunSearchCommand(const SearchInputs& inputs, const std::function<void(const std::string&)>& showMessage) {
  SearchCommandResult result = SearchCommand(inputs);
  if (result.validation != SearchValidation::None) {
    if (showMessage) showMessage(result.message);
    return;
  }
  StartSearch(std::move(*result.snapshot));
}

bool EndSearches(unsigned budgetMs) {
  std::lock_guard<std::mutex> guard(SessionLock());
  return !boundWorkers || boundWorkers->Shutdown(budgetMs);
}

int RunningSearches() {
  std::lock_guard<std::mutex> guard(SessionLock());
  return boundWorkers ? boundWorkers->Running() : 0;
}
