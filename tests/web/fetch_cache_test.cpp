// What WinInet keeps of a fetched page: nothing in its cache on disk.
#include <gtest/gtest.h>

#include <windows.h>
#include <wininet.h>

#include <string>

#include "tests/web/loopback_http_server.h"
#include "web/fetch_page.h"

TEST(FetchPage, NothingIsKeptInThePlatformsCache) {
  // A page any cache may keep for a day, fetched by both forms of the call.
  LoopbackHttpServer server([](const std::string&, int) {
    return LoopbackHttpServer::MakeReply("HTTP/1.1 200 OK", "Cache-Control: public, max-age=86400\r\n", "cacheable");
  });
  const std::string plain = server.BaseUrl() + "/cache/plain";
  const std::string limited = server.BaseUrl() + "/cache/limited";
  const Bytes first = FetchPage(plain);
  ASSERT_EQ(std::string(first.begin(), first.end()), "cacheable");
  FetchOutcome outcome;
  const Bytes second = FetchPage(limited, FetchControl{}, outcome);
  ASSERT_EQ(std::string(second.begin(), second.end()), "cacheable");
  for (const std::string& url : {plain, limited}) {
    DWORD size = 0;
    EXPECT_FALSE(GetUrlCacheEntryInfoA(url.c_str(), nullptr, &size)) << url;
    EXPECT_EQ(GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND)) << url << ": no cache entry";
  }
}
