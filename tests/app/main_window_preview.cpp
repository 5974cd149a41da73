// Opens the main window in one scene and keeps it open until the process is
// ended, for screenshots:
//   main_window_preview start      the window as it starts
//   main_window_preview results    after a 100-row search, one row hovered
//   main_window_preview menu       the "菜单" caption button's box
//   main_window_preview empty      the box of a search without a keyword
//   main_window_preview searching  a search under way on a slow engine (progress line)
//   main_window_preview rowmenu    the right-click menu of a result row
//   main_window_preview checked    every link checked (Ctrl+L) against a loopback
//                                  share service, sorted by size, largest first,
//                                  the pointer on a dead row
#include <windows.h>

#include <memory>
#include <string>

#include "app/application.h"
#include "app/main_window_layout.h"
#include "tests/app/main_window_driver.h"
#include "tests/app/showcase_engine.h"
#include "tests/app/showcase_shares.h"
#include "tests/support/pump.h"
#include "tests/web/loopback_http_server.h"
#include "ui/controls/buttons/caption_button.h"

namespace driver = main_window_driver;
using testing_support::PumpFor;

namespace {

void Press(const RectF& r) {
  const POINT p = driver::Centre(r);
  driver::Click(p.x, p.y);
}

Ex_Control* FindKind(Ex_Control* chain, int kind) {
  for (Ex_Control* c = chain; c; c = c->nextSibling) {
    if (c->classId == Ex_CaptionButton::kClassId && static_cast<Ex_CaptionButton*>(c)->captionKind == kind) return c;
    if (Ex_Control* inner = FindKind(c->firstChild, kind)) return inner;
  }
  return nullptr;
}

}  // namespace

int main(int argc, char** argv) {
  const std::string scene = argc > 1 ? argv[1] : "start";
  const bool checked = scene == "checked";
  const std::unique_ptr<LoopbackShareService> shares = checked ? showcase_shares::Service() : nullptr;
  const LoopbackHttpServer::Responder fast =
      showcase_engine::Engine(10, 1000, "3,470", 0, shares ? showcase_shares::LinksOn(*shares) : nullptr);
  LoopbackHttpServer server(scene != "searching" ? fast : [fast](const std::string& request, int index) {
    Sleep(700);  // a slow engine, so the screenshot catches the search half way
    return fast(request, index);
  });
  const LinkCheckSetup linkCheck = checked ? showcase_shares::Setup() : LinkCheckSetup{};
  if (!driver::Open("127.0.0.1:" + std::to_string(server.Port()), linkCheck)) return 1;
  PumpFor(300);
  if (checked) {
    driver::Click(driver::Centre(window_layout::kKeywordEdit).x, driver::Centre(window_layout::kKeywordEdit).y);
    driver::Type("考研");
    Press(window_layout::kSearchButton);
    driver::Await([] { return driver::Window().RunningSearches() > 0; }, 2000);
    driver::Await([] { return driver::Window().RunningSearches() == 0; }, 30000);
    const POINT first = driver::RowPoint(1);
    driver::Click(first.x, first.y);
    driver::CtrlKey('L');
    driver::Await([] { return !driver::Window().LinkChecksRunning(); }, 60000);
    // 文件大小 twice: the largest first.
    Ex_ListView& list = *driver::Window().resultList;
    const int sizeX = static_cast<int>(list.rect.x + list.headerRect.x) + list.GetColumnWidth(1) +
                      list.GetColumnWidth(2) + list.GetColumnWidth(3) / 2;
    const int headerY = static_cast<int>(list.rect.y + list.headerRect.y + list.headerRect.height / 2);
    driver::Click(sizeX, headerY);
    PumpFor(100);
    driver::Click(sizeX, headerY);
    PumpFor(300);
    // The pointer rests on the state of the first dead row in view.
    for (int row = list.FirstVisible(); row <= list.LastVisible(); ++row) {
      if (list.GetCellTextColour(row, 5) != LinkStateColour(LinkState::Dead)) continue;
      const POINT at = driver::RowPoint(row);
      const int stateX = static_cast<int>(list.rect.x + list.viewRect.x) + list.GetColumnWidth(1) +
                         list.GetColumnWidth(2) + list.GetColumnWidth(3) + list.GetColumnWidth(4) +
                         list.GetColumnWidth(5) / 2;
      driver::MoveTo(stateX, at.y);
      break;
    }
  } else if (scene == "results" || scene == "searching" || scene == "rowmenu") {
    driver::Click(driver::Centre(window_layout::kKeywordEdit).x, driver::Centre(window_layout::kKeywordEdit).y);
    driver::Type("考研");
    Press(window_layout::kSearchButton);
    driver::Await([] { return driver::Window().RunningSearches() > 0; }, 2000);
    if (scene != "searching") {
      driver::Await([] { return driver::Window().RunningSearches() == 0; }, 30000);
      const POINT row = driver::RowPoint(4);
      driver::MoveTo(row.x, row.y);
      if (scene == "rowmenu") driver::RightClick(row.x, row.y);
    }
  } else if (scene == "menu") {
    if (Ex_Control* menu = FindKind(driver::Window().mainWindow->firstChild, caption_kind::kMenu)) Press(menu->rect);
  } else if (scene == "empty") {
    Press(window_layout::kSearchButton);
  }
  MSG msg;
  while (GetMessageW(&msg, nullptr, 0, 0) > 0) {
    TranslateMessage(&msg);
    DispatchMessageW(&msg);
  }
  return 0;
}
