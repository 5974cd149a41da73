#include "app/search/search_worker.h"

#include <algorithm>
#include <chrono>
#include <future>
#include <new>
#include <optional>
#include <system_error>

#include "app/search/count_text.h"
#include "app/search/result_rows.h"
#include "app/search/search_request.h"
#include "app/search/search_texts.h"
#include "regex/regex_object.h"
#include "web/text_helpers.h"

#include <windows.h>
#include <wininet.h>

namespace {

struct FetchedPage {
  bool ok = false;
  bool aborted = false;
  std::string text;    // the page in code page 936 when ok
  std::string detail;  // why it failed otherwise
  std::string status;  // and the status line it gives
};

FetchedPage FetchResultPage(const std::string& url, const SearchEngine& engine,
                            const std::shared_ptr<RequestAbort>& abort) {
  FetchControl control;
  control.timeoutMs = engine.timeoutMs;
  control.deadlineMs = engine.deadlineMs;
  control.maxBodyBytes = engine.maxPageBytes;
  control.abort = abort;
  FetchOutcome outcome;
  const Bytes body = FetchPage(url, control, outcome);
  FetchedPage page;
  page.aborted = outcome.failure == FetchFailure::Aborted || (abort && abort->Aborted());
  page.detail = FailureDetail(outcome, body.empty());
  page.status = FailureStatus(outcome);
  page.ok = !page.aborted && page.detail.empty();
  if (page.ok) page.text = Utf8ToLocal(body);
  return page;
}

std::string PageNote(long long page, const std::string& detail) {
  return std::string(search_text::kPageWord) + std::to_string(page) + std::string(search_text::kPageEnd) + ": " +
         detail;
}

// Where a redirect that was not followed leads, short enough for the
// tooltip: the host of a web address, else the start of the target.
std::string RedirectTarget(const std::string& location) {
  constexpr std::size_t kMaxBytes = 80;
  const std::string host = UrlHost(location);
  if (LowerAscii(location.substr(0, 4)) == "http" && !host.empty() && host.size() <= kMaxBytes) return host;
  std::size_t end = 0;
  while (end < location.size() && end + CharLengthAt(location, end) <= kMaxBytes) end += CharLengthAt(location, end);
  return location.substr(0, end);
}

}  // namespace

std::string FailureStatus(const FetchOutcome& outcome) {
  const bool notFollowed =
      outcome.failure == FetchFailure::ForeignRedirect || outcome.failure == FetchFailure::TooManyRedirects;
  return std::string(notFollowed ? search_text::kNotRecognised : search_text::kConnectionFailed);
}

std::string FailureDetail(const FetchOutcome& outcome, bool emptyBody) {
  switch (outcome.failure) {
    case FetchFailure::None:
      break;
    case FetchFailure::Aborted:
      return {};
    case FetchFailure::Setup:
      return std::string(search_text::kRequestNotMade);
    case FetchFailure::TooLarge:
      return std::string(search_text::kPageTooLarge);
    case FetchFailure::ForeignRedirect:
      return std::string(search_text::kRedirectedAway) + ": " + RedirectTarget(outcome.location);
    case FetchFailure::TooManyRedirects:
      return std::string(search_text::kTooManyRedirects);
    case FetchFailure::Send:
    case FetchFailure::Read:
      if (outcome.timedOut) return std::string(search_text::kTimedOut);
      switch (outcome.error) {
        case ERROR_INTERNET_NAME_NOT_RESOLVED:
          return std::string(search_text::kHostNotFound);
        case ERROR_INTERNET_CANNOT_CONNECT:
          return std::string(search_text::kCannotConnect);
        case ERROR_INTERNET_CONNECTION_ABORTED:
        case ERROR_INTERNET_CONNECTION_RESET:
          return std::string(search_text::kConnectionBroken);
        default:
          break;
      }
      if (outcome.failure == FetchFailure::Read) return std::string(search_text::kConnectionBroken);
      {
        std::string detail(search_text::kConnectionError);
        if (outcome.error != 0) detail.append(" ").append(std::to_string(outcome.error));
        return detail;
      }
  }
  if (outcome.httpStatus >= 400) return "HTTP " + std::to_string(outcome.httpStatus);
  if (emptyBody) return std::string(search_text::kEmptyPage);
  return {};
}

namespace {

// `text` in at most `maxBytes` bytes, never cut inside a two-byte character;
// a cut text ends in "…" (within the bound).
std::string Shortened(std::string_view text, std::size_t maxBytes) {
  if (text.size() <= maxBytes) return std::string(text);
  const std::size_t mark = search_text::kEllipsis.size();
  const std::size_t room = maxBytes > mark ? maxBytes - mark : 0;
  std::size_t end = 0;
  while (end < text.size() && end + CharLengthAt(text, end) <= room) end += CharLengthAt(text, end);
  return std::string(text.substr(0, end)) + std::string(search_text::kEllipsis);
}

// A result page requested ahead, while the worker hands the one before it
// to the window: the engine's answer time then hides the window's work. It has its own
// abort, so that a page no longer wanted ends at once; the search's abort
// reaches it while the worker waits for it.
class PageAhead {
 public:
  PageAhead(long long page, const std::string& url, const SearchEngine& engine)
      : page_(page), own_(std::make_shared<RequestAbort>()) {
    std::shared_ptr<RequestAbort> own = own_;
    result_ = std::async(std::launch::async, [url, &engine, own] { return FetchResultPage(url, engine, own); });
  }
  ~PageAhead() {
    // Not taken: the request ends now, and its thread before this object.
    if (result_.valid()) {
      own_->Abort();
      result_.wait();
    }
  }
  PageAhead(const PageAhead&) = delete;
  PageAhead& operator=(const PageAhead&) = delete;

  long long Page() const { return page_; }

  // The page, once it has come; an abort of the search ends the request.
  FetchedPage Take(const std::shared_ptr<RequestAbort>& searchAbort) {
    constexpr auto kAbortPoll = std::chrono::milliseconds(20);
    while (result_.wait_for(kAbortPoll) != std::future_status::ready) {
      if (searchAbort && searchAbort->Aborted()) own_->Abort();
    }
    FetchedPage page = result_.get();
    if (searchAbort && searchAbort->Aborted()) page.aborted = true;
    return page;
  }

 private:
  long long page_;
  std::shared_ptr<RequestAbort> own_;
  std::future<FetchedPage> result_;
};

// One search's steps and what it remembers between them.
class SearchRun {
 public:
  SearchRun(const SearchSnapshot& snapshot, const SearchEngine& engine, SearchResults& results,
            const std::shared_ptr<RequestAbort>& abort)
      : snapshot(snapshot), profile(snapshot.profile), engine(engine), results(results), abort(abort) {}

  void Run() {
    results.ClearRows();
    const int count = SearchCount(snapshot.countText);
    rowsWanted = count;
    pages = PagesForCount(count);
    if (pages > 0) results.SetProgress(0, pages);
    ReadTotalPage();
    if (Aborted()) return;
    int emptyInARow = 0;
    std::optional<PageAhead> ahead;
    for (long long i = 1; i <= pages && rowsWanted > 0; ++i) {
      if (Aborted()) return;
      const FetchedPage page = ahead && ahead->Page() == i ? ahead->Take(abort) : Fetch(i);
      ahead.reset();
      if (page.aborted) return;
      if (!page.ok) {
        if (++failuresInARow >= kFailuresInARowToGiveUp) {
          SetStatus(page.status, PageNote(i, page.detail));
          break;
        }
        SetStatus(statusText, PageNote(i, page.detail));
        results.SetProgress(i, pages);
        continue;
      }
      failuresInARow = 0;
      const std::vector<SearchRow> rows = RowsOfPage(regex, profile, page.text, rowsWanted);
      // The total request failed or was not understood, but results come:
      // this page carries the engine's number too.
      if (!totalShown && !rows.empty()) ShowTotal(TotalOf(page.text).value_or(""));
      if (Aborted()) return;
      if (rows.empty()) {
        ++emptyInARow;
      } else {
        emptyInARow = 0;
        rowsWanted -= static_cast<int>(rows.size());
      }
      // Whether the loop goes on is known now: the next page is asked for
      // while this one is handed to the window, exactly when the loop would
      // ask for it next.
      if (emptyInARow < kEmptyPagesInARowToEnd && i + 1 <= pages && rowsWanted > 0) RequestAhead(ahead, i + 1);
      if (!rows.empty()) results.AppendRows(rows);
      results.SetProgress(i, std::max(pages, i));
      // The engine has run out of results (one empty page alone may be a
      // page whose entries the pattern does not read).
      if (emptyInARow >= kEmptyPagesInARowToEnd) break;
    }
    if (!Aborted()) results.SetProgress(0, 0);
  }

 private:
  bool Aborted() const { return abort && abort->Aborted(); }

  // The address of the total request (page 0: no "&pn=") or of result page `page`.
  std::string PageUrl(long long page) const {
    return page == 0 ? BuildSearchUrl(engine.host, profile.domain, snapshot.keyword)
                     : BuildSearchUrl(engine.host, profile.domain, snapshot.keyword, PageOffset(page));
  }

  FetchedPage Fetch(long long page) { return FetchResultPage(PageUrl(page), engine, abort); }

  // Starts result page `page` on a thread of its own; without one (the
  // system refused a thread) the page is fetched when its turn comes.
  void RequestAhead(std::optional<PageAhead>& ahead, long long page) {
    try {
      ahead.emplace(page, PageUrl(page), engine);
    } catch (const std::system_error&) {
      ahead.reset();
    }
  }

  // The status line and its tooltip, each within what it can show.
  void SetStatus(std::string_view text, std::string_view detail) {
    results.SetStatus(Shortened(text, kMaxStatusBytes), Shortened(detail, kMaxStatusDetailBytes));
  }

  // The engine's number as the page writes it; nullopt when the page lacks
  // the sentence.
  std::optional<std::string> TotalOf(const std::string& pageText) {
    regex.ExecuteAtMost(kTotalCountPattern, pageText, 1);
    if (regex.MatchCount() == 0) return std::nullopt;
    return regex.GetSubMatchText(1, 1);
  }

  // Shows "资源数:" and the number; a number the engine announces also
  // bounds the pages: there is nothing to fetch beyond its last result.
  void ShowTotal(const std::string& total) {
    const std::string line = std::string(search_text::kTotalPrefix) + total;
    statusText = Shortened(line, kMaxStatusBytes);
    // A line cut short shows whole (within bounds) in the tooltip.
    SetStatus(statusText, statusText == line ? std::string_view() : std::string_view(line));
    totalShown = true;
    if (const std::optional<long long> announced = EngineTotal(total)) {
      const long long pagesOfTotal =
          (*announced + search_config::kRowsPerEnginePage - 1) / search_config::kRowsPerEnginePage;
      pages = std::min(pages, pagesOfTotal);
    }
  }

  // The first request serves the engine's number only.
  void ReadTotalPage() {
    const long long pagesBefore = pages;
    const FetchedPage first = Fetch(0);
    if (first.aborted) return;
    if (!first.ok) {
      ++failuresInARow;
      statusText = first.status;
      SetStatus(statusText, first.detail);
    } else if (const std::optional<std::string> total = TotalOf(first.text)) {
      ShowTotal(*total);
    } else if (!RowsOfPage(regex, profile, first.text, 1).empty()) {
      ShowTotal("");  // results without the sentence: the number stays empty
    } else {
      statusText = std::string(search_text::kNotRecognised);
      SetStatus(statusText, search_text::kNotAResultPage);
    }
    if (pages != pagesBefore && pages > 0) results.SetProgress(0, pages);
  }

  const SearchSnapshot& snapshot;
  const SiteProfile& profile;
  const SearchEngine& engine;
  SearchResults& results;
  const std::shared_ptr<RequestAbort>& abort;
  RegexObject regex;
  std::string statusText;  // the line while pages come; a failed page changes only the tooltip
  bool totalShown = false;
  long long pages = 0;     // pages to fetch: from the count, then bounded by the total
  int rowsWanted = 0;      // rows the count still asks for
  int failuresInARow = 0;
};

}  // namespace

void RunSearch(const SearchSnapshot& snapshot, const SearchEngine& engine, SearchResults& results,
               const std::shared_ptr<RequestAbort>& abort) {
  try {
    SearchRun(snapshot, engine, results, abort).Run();
  } catch (const std::bad_alloc&) {
    // The search's memory is given back by now; saying so needs little.
    if (abort && abort->Aborted()) return;
    try {
      results.SetStatus(std::string(search_text::kOutOfMemory), "");
      results.SetProgress(0, 0);
    } catch (const std::bad_alloc&) {
    }
  }
}
