#include "app/search/link_rules.h"

#include <algorithm>

// What the services' share pages are known to do:
//
//   first service   withdrawn: redirect to a path with "error" (such as
//                   /error/404.html), or one of five page sentences;
//                   protected by a code: redirect to /share/init;
//                   alive: the page shows the file and its "过期时间";
//                   a redirect to another host is a verification page.
//   any other host  gone: HTTP 404 or 410, or one of six page words;
//   (115.com too)   protected: "提取码", "访问码" or "密码" on the page;
//                   no live marker is known, so such a page stays unknown.
const std::vector<ServiceLinkRules>& BuiltInLinkRules() {
  static const std::vector<ServiceLinkRules> rules = {
      {
          "\xB0\xD9\xB6\xC8\xCD\xF8\xC5\xCC",  // 百度网盘
          {"pan.baidu.com", "yun.baidu.com"},
          {},
          {"error"},
          {"/share/init"},
          {
              // 啊哦，你来晚了，分享的文件已经被删除了
              "\xB0\xA1\xC5\xB6\xA3\xAC\xC4\xE3\xC0\xB4\xCD\xED\xC1\xCB\xA3\xAC\xB7\xD6\xCF\xED\xB5\xC4\xCE\xC4\xBC\xFE"
              "\xD2\xD1\xBE\xAD\xB1\xBB\xC9\xBE\xB3\xFD\xC1\xCB",
              // 分享的文件已经被取消了
              "\xB7\xD6\xCF\xED\xB5\xC4\xCE\xC4\xBC\xFE\xD2\xD1\xBE\xAD\xB1\xBB\xC8\xA1\xCF\xFB\xC1\xCB",
              // 此链接分享内容可能因为涉及侵权
              "\xB4\xCB\xC1\xB4\xBD\xD3\xB7\xD6\xCF\xED\xC4\xDA\xC8\xDD\xBF\xC9\xC4\xDC\xD2\xF2\xCE\xAA\xC9\xE6\xBC\xB0"
              "\xC7\xD6\xC8\xA8",
              "\xC1\xB4\xBD\xD3\xB4\xED\xCE\xF3\xC3\xBB\xD5\xD2\xB5\xBD\xCE\xC4\xBC\xFE",  // 链接错误没找到文件
              "\xB7\xD6\xCF\xED\xCE\xC4\xBC\xFE\xD2\xD1\xB9\xFD\xC6\xDA",                  // 分享文件已过期
          },
          {},
          {"\xB9\xFD\xC6\xDA\xCA\xB1\xBC\xE4"},  // 过期时间
      },
      {
          "\xC6\xE4\xCB\xFB\xCD\xF8\xC5\xCC",  // 其他网盘
          {},
          {404, 410},
          {},
          {},
          {
              "\xB2\xBB\xB4\xE6\xD4\xDA",          // 不存在
              "\xD2\xD1\xCA\xA7\xD0\xA7",          // 已失效
              "\xD2\xD1\xC9\xBE\xB3\xFD",          // 已删除
              "\xD2\xD1\xC8\xA1\xCF\xFB",          // 已取消
              "\xD2\xD1\xB9\xFD\xC6\xDA",          // 已过期
              "\xCD\xA3\xD6\xB9\xB7\xD6\xCF\xED",  // 停止分享
          },
          {
              "\xCC\xE1\xC8\xA1\xC2\xEB",  // 提取码
              "\xB7\xC3\xCE\xCA\xC2\xEB",  // 访问码
              "\xC3\xDC\xC2\xEB",          // 密码
          },
          {},
      },
  };
  return rules;
}

const ServiceLinkRules& RulesForHost(const std::vector<ServiceLinkRules>& rules, std::string_view host) {
  const auto servesHost = [&](const ServiceLinkRules& entry) {
    return std::any_of(entry.hosts.begin(), entry.hosts.end(), [&](const std::string& own) {
      return host == own || (host.size() > own.size() && host.ends_with(own) && host[host.size() - own.size() - 1] == '.');
    });
  };
  for (const ServiceLinkRules& entry : rules)
    if (servesHost(entry)) return entry;
  for (const ServiceLinkRules& entry : rules)
    if (entry.hosts.empty()) return entry;
  static const ServiceLinkRules nothing;
  return nothing;
}
