#pragma once
// A loopback share service for the main window's link check: result n of
// the showcase engine links to share n, spread over a few loopback
// addresses (each its own host to the checker's pacing), and each share
// answers as the first service's pages do, by n % 10:
//   0 withdrawn page      失效     5 redirect to /error/404.html  失效
//   1 live page           有效     6 live page                    有效
//   2 redirect to /share/init 需提取码  7 page with nothing to go by  未知
//   3 live page           有效     8 live page                    有效
//   4 redirect to another host (a verification page)  未知
//   9 redirect to /share/init  需提取码
#include <functional>
#include <memory>
#include <string>

#include "app/link_check_view.h"
#include "tests/app/showcase_engine.h"
#include "tests/search/loopback_share_service.h"

namespace showcase_shares {

// How many loopback addresses the service listens on (127.0.0.1 ...).
inline constexpr int kAddresses = 5;

// The service; `hold(n)` true makes share n never answer, the others
// answer after `delayMs`.
std::unique_ptr<LoopbackShareService> Service(std::function<bool(long long n)> hold = nullptr, int delayMs = 0);
// Result n's link on `service`: "http://127.0.0.x:port/s/n".
showcase_engine::LinkMaker LinksOn(const LoopbackShareService& service);
// The checker's setup: the first service's rules for the loopback addresses.
LinkCheckSetup Setup();
// What the 地址 cell of share n shows once checked (UTF-8).
std::string ExpectedState(long long n);

}  // namespace showcase_shares
