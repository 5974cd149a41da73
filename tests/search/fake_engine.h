#pragma once
// Result pages shaped like the search engine's, and a loopback server that
// answers search requests with them, for tests and benchmarks.
#include <functional>
#include <optional>
#include <string>

#include "tests/web/loopback_http_server.h"

namespace fake_engine {

// The engine's total sentence for `total` (UTF-8).
std::string TotalLine(const std::string& total);
// A result entry that the four-group pattern reads: link, then the title
// with its highlighted keyword (UTF-8, one line).
std::string TitleEntry(const std::string& link, const std::string& before, const std::string& highlight,
                       const std::string& after);
// A result entry that the six-group pattern reads (UTF-8, one line).
std::string DetailEntry(const std::string& link, const std::string& fileName, const std::string& size);
// A whole page around the given lines.
std::string Page(const std::string& lines);

// The "pn" offset of a request's query; nullopt for the total request.
std::optional<long long> OffsetOf(const std::string& request);
// The request line (first line) of a recorded request.
std::string RequestLine(const std::string& request);

// A server playing the engine: the total request gets a page with the total
// sentence and the first `perPage` entries; a page request with offset `pn`
// gets `perPage` title entries numbered pn+1.., while pn < `available`.
LoopbackHttpServer::Responder Engine(int perPage, long long available, const std::string& total = "1,230");

// The page `Engine` serves for an offset (nullopt: the total request).
std::string EnginePage(std::optional<long long> offset, int perPage, long long available, const std::string& total);

}  // namespace fake_engine
