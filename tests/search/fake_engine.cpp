/*
 * Builds HTML pages shaped like a search engine's result pages, and a responder that serves them
 * from a loopback server. TotalLine, TitleEntry and DetailEntry each make one UTF-8 line, and Page
 * wraps lines in a document. EnginePage strings a total line and numbered title entries together
 * for one offset. Engine reads that offset from each request through OffsetOf and RequestLine and
 * answers with the page in a 200 reply.
 */
#include "tests/search/fake_engine.h"

namespace fake_engine {

std::string TotalLine(const std::string& total) {
  return "<div class=\"nums\">百度为您找到相关结果约" + total + "个</div>\n";
}

std::string TitleEntry(const std::string& link, const std::string& before, const std::string& highlight,
                       const std::string& after) {
  return "<div class=\"result\"><h3 class=\"t\"><a href=\"" + link + "\" target=\"_blank\">" + before + "<em>" +
         highlight + "</em>" + after + "</a></h3></div>\n";
}

std::string DetailEntry(const std::string& link, const std::string& fileName, const std::string& size) {
  return "<div class=\"result\"><a href=\"" + link + "\" target=\"_blank\">共享<em>资料</em>页面</a><p>" +
         "文件名:" + fileName + " 文件大小:" + size + " 分享者:someone</p></div>\n";
}

std::string Page(const std::string& lines) {
  return "<!DOCTYPE html>\n<html><head><meta charset=\"utf-8\"><title>results</title></head><body>\n" + lines +
         "</body></html>\n";
}

// Only the request line is searched, so a "&pn=" in a header or body is never read. std::stoll
// reads the digits after "&pn=" and stops at the first other character: "GET /s?wd=x&pn=20&rn=10
// HTTP/1.1" gives 20.
std::optional<long long> OffsetOf(const std::string& request) {
  const std::string line = RequestLine(request);
  const std::size_t at = line.find("&pn=");
  if (at == std::string::npos) return std::nullopt;
  return std::stoll(line.substr(at + 4));
}

// Everything before the first CRLF. When there is no CRLF, find returns npos and substr returns
// the whole request.
std::string RequestLine(const std::string& request) { return request.substr(0, request.find("\r\n")); }

// A missing offset counts as 0. Entries run from offset+1 for at most perPage entries, and stop at
// `available`. For example, offset 20, perPage 10 and available 25 give entries 21 to 25, and an
// offset at or past `available` gives only the total line.
std::string EnginePage(std::optional<long long> offset, int perPage, long long available, const std::string& total) {
  std::string lines = TotalLine(total);
  const long long first = offset.value_or(0);
  for (long long n = first; n < first + perPage && n < available; ++n) {
    const std::string number = std::to_string(n + 1);
    lines += TitleEntry("http://share.example/s/" + number, "文件", "关键", number + "号");
  }
  return Page(lines);
}

LoopbackHttpServer::Responder Engine(int perPage, long long available, const std::string& total) {
  // Captures by copy, so the responder keeps its settings after Engine returns. The int argument
  // is ignored.
  return [=](const std::string& request, int) {
    return LoopbackHttpServer::MakeReply("HTTP/1.1 200 OK", "Content-Type: text/html; charset=utf-8\r\n",
                                         EnginePage(OffsetOf(request), perPage, available, total));
  };
}

}  // namespace fake_engine
