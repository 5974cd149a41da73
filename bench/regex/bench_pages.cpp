#include "bench/regex/bench_pages.h"

#include <random>

const std::wstring kDetailPattern =
    L"href\\s*=\\s*\"(.*)\"\\s*target=\"_blank\"\\s*>(.*)<em>(.*)</em>(.*)>\u6587\u4ef6\u540d:(.*)\\s*"
    L"\u6587\u4ef6\u5927\u5c0f:(.*)\\s*\u5206\u4eab\u8005";
// This pattern needs the literal </a></h3>, which closes each Entry's title link. The hostile
// fragment closes its link with </a><p>, so it never supplies that end.
const std::wstring kTitlePattern = L"href\\s*=\\s*\"(.*)\"\\s*target=\"_blank\"\\s*>(.*)<em>(.*)</em>(.*)</a></h3>";
// On BuildResultPage's count line the group captures "100,000".
const std::wstring kTotalCountPattern = L"\u767e\u5ea6\u4e3a\u60a8\u627e\u5230\u76f8\u5173\u7ed3\u679c\u7ea6(.*)\u4e2a<";

namespace {

// Minified noise without quotes or markup the patterns look for.
std::wstring Noise(std::mt19937& random, size_t units) {
  // These 51 ASCII units contain no quote, '<' or '>', so noise can never close an attribute or
  // tag that a pattern needs. Each unit is also one UTF-8 byte.
  static const std::wstring kUnits = L"abcdefghijklmnopqrstuvwxyz0123456789:;,.{}[]()_-+=!";
  std::wstring text;
  for (size_t i = 0; i < units; ++i) text += kUnits[random() % kUnits.size()];
  return text;
}

// UTF-8 size of UTF-16 text without surrogates.
size_t Utf8Size(const std::wstring& text) {
  size_t bytes = 0;
  // A CJK unit such as U+6587 counts three bytes.
  for (wchar_t c : text) bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : 3;
  return bytes;
}

// Each entry is one line, because the caller appends the newline. The index is embedded in it, so
// each entry's captured texts differ.
std::wstring Entry(std::mt19937& random, int index) {
  const std::wstring id = std::to_wstring(index);
  return L"<div class=\"result c-container\" id=\"" + id + L"\" data-click=\"{" + Noise(random, 2500) +
         L"}\"><h3 class=\"t\"><a data-click=\"{F:" + Noise(random, 60) +
         L"}\" href = \"http://www.example.com/link?url=" + Noise(random, 40) +
         L"\" target=\"_blank\">\u6700\u65b0<em>\u6559\u7a0b</em>\u5408\u96c6 - \u7f51\u76d8\u8d44\u6e90</a></h3>"
         L"<div class=\"c-abstract\">\u6587\u4ef6\u540d:<em>\u6559\u7a0b</em>\u5408\u96c6" + id +
         L".rar \u6587\u4ef6\u5927\u5c0f:1." + id + L"G \u5206\u4eab\u8005:\u7f51\u53cb" + id +
         L"</div><div class=\"f13\"><a target=\"_blank\" href=\"http://www.example.com/link?url=" + Noise(random, 40) +
         L"\" class=\"c-showurl\">pan.example.com/s/...</a></div></div>";
}

}  // namespace

std::wstring BuildResultPage(size_t bytes) {
  std::mt19937 random(12345);
  std::wstring head = L"<!DOCTYPE html><html><head><meta charset=\"utf-8\"><title>site:(pan.example.com) "
                      L"\u6559\u7a0b_\u641c\u7d22</title><style>" + Noise(random, 40000) + L"</style><script>var a=\"" +
                      Noise(random, 30000) + L"\";function go(u){location.href=u}var b=\"" + Noise(random, 30000) +
                      L"\";</script></head>\n";
  std::wstring body = L"<body><div class=\"nums\"><span class=\"nums_text\">\u767e\u5ea6\u4e3a\u60a8\u627e\u5230"
                      L"\u76f8\u5173\u7ed3\u679c\u7ea6100,000\u4e2a</span></div>\n";
  for (int i = 1; i <= 10; ++i) body += Entry(random, i) + L"\n";
  body += L"<div id=\"rs\"><table><tr>";
  for (int i = 0; i < 9; ++i) {
    body += L"<th><a href=\"/s?wd=" + Noise(random, 30) + L"\">\u76f8\u5173\u641c\u7d22" + std::to_wstring(i) +
            L"</a></th>";
  }
  body += L"</tr></table></div>\n";
  std::wstring page = head + body;
  // The footer's scripts fill the page up to the wanted size.
  std::wstring footer = L"<script>var c=\"";
  // The 40 is an allowance for the footer's own markup. For 307,200 requested bytes, the noise is
  // 307,200 minus `used`. If the page already exceeds the request, no noise is added and the
  // result is larger than asked.
  size_t used = Utf8Size(page) + 40;
  footer += Noise(random, bytes > used ? bytes - used : 0);
  footer += L"\";</script></body></html>\n";
  return page + footer;
}

std::wstring BuildHostileLine(size_t units) {
  const std::wstring fragment =
      L"<a href=\"http://x.cn/s/1a\" target=\"_blank\">\u8d44\u6599<em>\u5173\u952e\u8bcd</em>\u5408\u96c6</a>"
      L"<p>\u6587\u4ef6\u540d:a.rar \u6587\u4ef6\u5927\u5c0f:1M</p>";
  std::wstring line;
  while (line.size() < units) line += fragment;
  // The last copy of the fragment is cut off mid-way, so the line is exactly `units` long. A
  // `units` of 0 gives an empty line.
  line.resize(units);
  return line;
}
