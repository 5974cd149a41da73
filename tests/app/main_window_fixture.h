#pragma once
// The main window open on a loopback server that plays the engine, with the
// links it would open recorded, and the steps a person takes in it.
#include <gtest/gtest.h>

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "app/main_window.h"
#include "app/main_window_layout.h"
#include "app/search/result_link.h"
#include "tests/app/main_window_driver.h"
#include "tests/support/pump.h"
#include "tests/support/text.h"
#include "tests/web/loopback_http_server.h"
#include "ui/controls/buttons/caption_button.h"

// The window open on a loopback engine, links recorded instead of opened.
// Each Open makes a new MainWindow; Close (or the end of the case) ends it.
class MainWindowTest : public ::testing::Test {
 protected:
  // The window of the case.
  static MainWindow& App() { return main_window_driver::Window(); }

  void Open(LoopbackHttpServer::Responder responder) {
    server.emplace(std::move(responder));
    SetLinkOpenerForTesting([this](const std::string& link) { opened.push_back(link); });
    host = main_window_driver::Open("127.0.0.1:" + std::to_string(server->Port()));
    ASSERT_NE(host, nullptr);
  }
  void TearDown() override {
    main_window_driver::Close();
    SetLinkOpenerForTesting(nullptr);
  }

  void ClickAt(const RectF& r) {
    const POINT p = main_window_driver::Centre(r);
    main_window_driver::Click(p.x, p.y);
  }
  void TypeInto(const RectF& box, const std::string& utf8) {
    ClickAt(box);
    main_window_driver::Type(utf8);
  }
  // Presses "搜索" and waits until the search has ended.
  bool SearchAndWait() {
    ClickAt(window_layout::kSearchButton);
    main_window_driver::Await([] { return App().RunningSearches() > 0; }, 2000);
    return main_window_driver::Await([] { return App().RunningSearches() == 0; }, 20000);
  }
  // Answers the next box that opens: records its labels, then presses `key` in it.
  void AnswerNextBox(WPARAM key) {
    boxTexts.clear();
    boxSeen = false;
    main_window_driver::Later(300, [this, key] {
      const std::vector<HWND> boxes = main_window_driver::OtherToolkitWindows();
      if (boxes.empty()) return;
      boxSeen = true;
      boxTexts = main_window_driver::LabelTexts(boxes.front());
      main_window_driver::Key(key, boxes.front());
    });
  }
  bool BoxSaid(const std::string& utf8) const {
    for (const std::string& text : boxTexts) {
      if (text == testing_support::Gbk(utf8)) return true;
    }
    return false;
  }
  static Ex_CaptionButton* FindCaptionButton(Ex_Control* chain, int kind) {
    for (Ex_Control* c = chain; c; c = c->nextSibling) {
      if (CaptionButtonId(c) == kind) return static_cast<Ex_CaptionButton*>(c);
      if (Ex_CaptionButton* inner = FindCaptionButton(c->firstChild, kind)) return inner;
    }
    return nullptr;
  }
  Ex_CaptionButton* CaptionButton(int kind) { return FindCaptionButton(App().mainWindow->firstChild, kind); }

  std::optional<LoopbackHttpServer> server;
  HWND host = nullptr;
  std::vector<std::string> opened;
  std::vector<std::string> boxTexts;
  bool boxSeen = false;
};
