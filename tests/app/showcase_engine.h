#pragma once
// A loopback server that plays the search engine with believable results:
// for the first service's share domain its entries carry file name and size
// (the six-group pattern reads them), for any other domain a title entry.
// Each page holds up to `perPage` entries while the offset is below `available`.
#include <cstddef>
#include <functional>
#include <string>

#include "tests/web/loopback_http_server.h"

namespace showcase_engine {

// Makes the link of result n (1-based).
using LinkMaker = std::function<std::string(long long n)>;

// `paddingBytes` of style text make each page about as large as the real
// engine's; `linkOf` makes the results' links (empty: LinkOf).
LoopbackHttpServer::Responder Engine(int perPage = 10, long long available = 100, const std::string& total = "1,230",
                                     std::size_t paddingBytes = 0, LinkMaker linkOf = nullptr);

// The link of result n (1-based) as the engine gives it.
std::string LinkOf(long long n);

}  // namespace showcase_engine
