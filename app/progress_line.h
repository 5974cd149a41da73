#pragma once
// SearchProgressLine: the thin line along the bottom of the result list that
// shows how many result pages of the running search are done. It takes no
// input (it is created disabled, so the pointer reaches the list under it)
// and draws in the window's theme colour: a faint track and the done part.
#include <optional>

#include "ui/core/control.h"

class SearchProgressLine : public Ex_Control {
 public:
  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  bool TakesTabStop() const override { return false; }
  // Disabled only to let the pointer through; it looks the same either way.
  bool DrawsOwnDisabledLook() const override { return true; }

  // Creates the line hidden. UI thread.
  Ex_Control* Create(HWND host, const RectF& place);
  // pages > 0 shows done / pages; pages == 0 hides the line. UI thread.
  void SetProgress(long long done, long long pages);

  // The colour of the done part: the window's theme colour, deepened.
  COLORREF LineColour() const;
  long long Done() const { return done_; }
  long long Pages() const { return pages_; }

 private:
  void Draw();

  long long done_ = 0;
  long long pages_ = 0;
};
