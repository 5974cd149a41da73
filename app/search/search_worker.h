#pragma once
// One search from start to end: the total request, then the result pages
// one after another, rows and status written to a SearchResults.
#include <cstddef>
#include <memory>
#include <string>

#include "app/search/search_results.h"
#include "app/search/site_profiles.h"
#include "web/fetch_page.h"

// The inputs of one search, taken on the UI thread when it starts. The
// search uses them to the end, whatever the boxes hold meanwhile.
struct SearchSnapshot {
  std::string keyword;    // the keyword box's text
  std::string countText;  // the count box's text
  SiteProfile profile;    // share domain, pattern and how a match becomes a row
};

// Where the requests go and their limits. The program always uses the
// defaults; tests point the host at a local server.
struct SearchEngine {
  std::string host = std::string(search_config::kEngineHost);  // may carry ":port"
  unsigned timeoutMs = DefaultRequestTimeoutMs;
  unsigned deadlineMs = DefaultRequestDeadlineMs;  // a whole request, redirects included
  // A result page is a few hundred kilobytes; anything far larger is not one.
  std::size_t maxPageBytes = std::size_t{8} << 20;
};

// After this many failed requests in a row the engine is taken as
// unreachable and the search ends.
inline constexpr int kFailuresInARowToGiveUp = 3;

// After this many result pages in a row that arrived but held no row the
// engine is taken as out of results and the search ends. One such page
// alone may just be a page whose entries the pattern does not read.
inline constexpr int kEmptyPagesInARowToEnd = 3;

// The status line holds at most this many bytes (the line shows about
// fifteen characters; the label ends a longer text in an ellipsis), its
// tooltip at most kMaxStatusDetailBytes; a longer text is cut with "…",
// whatever a page makes the total pattern match.
inline constexpr std::size_t kMaxStatusBytes = 64;
inline constexpr std::size_t kMaxStatusDetailBytes = 1024;

// Runs the search on the calling thread (which it initialises for COM).
// Order of work:
//   1. clear the rows; count = SearchCount(count text) (at most
//      kMaxResultCount), pages = PagesForCount(count) (count_text.h);
//   2. the total request (no "&pn="): status "资源数:" + the engine's number;
//      "连接失败" when the request fails (refused, timed out, HTTP status of
//      400 or more, empty body); "无法识别" when the page holds neither the
//      number nor any result, or a redirect leads off the engine's site;
//      the tooltip detail says why. A number the engine announces
//      (EngineTotal) also bounds the pages: none past its last result;
//   3. pages 1..pages with "&pn=" PageOffset(page) (0, 10, 20, ...): the
//      page's matches become rows (RowsOfPage), handed over together with
//      one AppendRows, which numbers them. The search adds at most `count`
//      rows: a page is read only up to the rows still wanted, and the
//      search ends when there are none. kEmptyPagesInARowToEnd pages in a
//      row that hold no row end it too. A failed page is skipped; after
//      kFailuresInARowToGiveUp failures in a row the search ends with
//      "连接失败".
// Progress is reported after every page and cleared at the end. Once
// `abort` is aborted the search stops writing and returns soon. Running
// out of memory (here, or in a results call that passes std::bad_alloc on)
// ends the search with the status "内存不足" and the progress cleared.
void RunSearch(const SearchSnapshot& snapshot, const SearchEngine& engine, SearchResults& results,
               const std::shared_ptr<RequestAbort>& abort);

// The tooltip detail for a request that failed, or "" when it succeeded.
std::string FailureDetail(const FetchOutcome& outcome, bool emptyBody);

// The status line for a request that failed: "无法识别" for a redirect the
// request did not follow, "连接失败" for anything else.
std::string FailureStatus(const FetchOutcome& outcome);
