#include "app/search/search_worker.h"

#include <optional>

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

void RunSearch(const SearchSnapshot& snapshot, const SearchEngine& engine, SearchResults& results,
               const std::shared_ptr<RequestAbort>& abort) {
  const auto aborted = [&] { return abort && abort->Aborted(); };
  RegexObject regex;
  results.ClearRows();
  const long long pages = PagesForCount(CountFromText(snapshot.countText));
  const SiteProfile& profile = snapshot.profile;
  if (pages > 0) results.SetProgress(0, pages);

  // The engine's number as the page writes it; nullopt when the page lacks
  // the sentence.
  const auto totalOf = [&](const std::string& pageText) -> std::optional<std::string> {
    regex.Execute(kTotalCountPattern, pageText);
    if (regex.MatchCount() == 0) return std::nullopt;
    return regex.GetSubMatchText(1, 1);
  };
  std::string statusText;
  bool totalShown = false;
  const auto showTotal = [&](const std::string& total) {
    statusText = std::string(search_text::kTotalPrefix) + total;
    results.SetStatus(statusText, "");
    totalShown = true;
  };
  int failuresInARow = 0;
  const FetchedPage first =
      FetchResultPage(BuildSearchUrl(engine.host, profile.domain, snapshot.keyword), engine, abort);
  if (first.aborted) return;
  if (!first.ok) {
    ++failuresInARow;
    statusText = first.status;
    results.SetStatus(statusText, first.detail);
  } else if (const std::optional<std::string> total = totalOf(first.text)) {
    showTotal(*total);
  } else if (!RowsOfPage(regex, profile, first.text).empty()) {
    showTotal("");  // results without the sentence: the number stays empty
  } else {
    statusText = std::string(search_text::kNotRecognised);
    results.SetStatus(statusText, std::string(search_text::kNotAResultPage));
  }

  for (long long i = 1; i <= pages; ++i) {
    if (aborted()) return;
    const FetchedPage page = FetchResultPage(
        BuildSearchUrl(engine.host, profile.domain, snapshot.keyword, PageOffset(i)), engine, abort);
    if (page.aborted) return;
    if (!page.ok) {
      if (++failuresInARow >= kFailuresInARowToGiveUp) {
        results.SetStatus(page.status, PageNote(i, page.detail));
        break;
      }
      results.SetStatus(statusText, PageNote(i, page.detail));
      results.SetProgress(i, pages);
      continue;
    }
    failuresInARow = 0;
    const std::vector<SearchRow> rows = RowsOfPage(regex, profile, page.text);
    // The total request failed or was not understood, but results come:
    // this page carries the engine's number too.
    if (!totalShown && !rows.empty()) showTotal(totalOf(page.text).value_or(""));
    if (aborted()) return;
    if (!rows.empty()) results.AppendRows(rows);
    results.SetProgress(i, pages);
    if (rows.empty()) break;  // the engine has run out of results
  }
  if (!aborted()) results.SetProgress(0, 0);
}
