/*
 * Serves pages of made-up search results for loopback tests. Engine builds the padding once, and
 * its closure copies everything it needs. Each request is therefore answered from the offset it
 * carries alone, with no state kept between requests. A request line naming the share domain gets
 * detailed entries with a file name and size, and any other request line gets title entries.
 * LinkOf is the default link maker.
 */
#include "tests/app/showcase_engine.h"

#include <array>

#include "tests/search/fake_engine.h"

namespace showcase_engine {
namespace {

// UTF-8, as the engine sends them.
constexpr std::array<const char*, 10> kSubjects = {
    "考研英语真题详解", "高等数学讲义",   "摄影入门教程",     "古典音乐精选",   "Python 编程实践",
    "中国地理图集",     "家常菜谱大全",   "儿童故事合集",     "设计素材包",     "历史纪录片"};
constexpr std::array<const char*, 5> kKinds = {".pdf", ".zip", ".mp4", ".rar", ".epub"};
constexpr std::array<const char*, 7> kSizes = {"12.4M", "356K", "1.2G", "88.5M", "4.7M", "702M", "23K"};

std::string FileName(long long n) {
  const auto i = static_cast<std::size_t>(n);
  // For n = 23, the subject index is 3, the year is 2010 + 23 % 15 = 2018 and the kind index is 3,
  // giving "古典音乐精选(2018).rar".
  return std::string(kSubjects[i % kSubjects.size()]) + "(" + std::to_string(2010 + n % 15) + ")" +
         kKinds[i % kKinds.size()];
}

}  // namespace

std::string LinkOf(long long n) { return "http://pan.example.com/s/" + std::to_string(1000 + n); }

LoopbackHttpServer::Responder Engine(int perPage, long long available, const std::string& total,
                                     std::size_t paddingBytes, LinkMaker linkOf) {
  // An empty LinkMaker falls back to LinkOf, so result 5 links to ".../s/1005".
  if (!linkOf) linkOf = LinkOf;
  std::string filler;
  if (paddingBytes > 0) {
    filler = "<style>";
    while (filler.size() < paddingBytes) filler += ".c{margin:0;padding:0;font:13px arial;color:#333}";
    filler += "</style>\n";
  }
  return [=](const std::string& request, int) {
    const std::string line = fake_engine::RequestLine(request);
    const bool detailed = line.find("pan.baidu.com") != std::string::npos;
    const long long first = fake_engine::OffsetOf(request).value_or(0);
    std::string lines = filler + fake_engine::TotalLine(total);
    // With perPage 10 and available 95, offset 90 yields results 91 to 95 and offset 100 yields
    // none. The total line is still sent in both cases.
    for (long long n = first + 1; n <= first + perPage && n <= available; ++n) {
      const auto i = static_cast<std::size_t>(n);
      if (detailed) {
        lines += fake_engine::DetailEntry(linkOf(n), FileName(n), kSizes[i % kSizes.size()]);
      } else {
        std::string after = "_";
        after += std::to_string(n);
        lines += fake_engine::TitleEntry(linkOf(n), "", kSubjects[i % kSubjects.size()], after);
      }
    }
    return LoopbackHttpServer::MakeReply("HTTP/1.1 200 OK", "Content-Type: text/html; charset=utf-8\r\n",
                                         fake_engine::Page(lines));
  };
}

}  // namespace showcase_engine
