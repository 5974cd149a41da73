// Ex_Window: the hook setters. Each stores the hook and hands back the
// stored entry; an empty hook switches the call off.
#include "ui/core/window.h"

namespace {

// Returns the stored field, not `fn`, which is empty after the move; a later call to the same
// setter replaces what the returned reference sees.
template <typename Hook>
const Hook& Store(Hook& field, Hook fn) {
  field = std::move(fn);
  return field;
}

}  // namespace

const WindowPaintHook& Ex_Window::SetPaintHook(WindowPaintHook fn, std::uint64_t pictureKey) {
  // An empty hook zeroes the key whatever `pictureKey` is, so SetPaintHook({}, 42) leaves
  // paintHookKey at 0.
  paintHookKey = fn ? pictureKey : 0;
  return Store(paintHook, std::move(fn));
}
const WindowMessageHook& Ex_Window::SetMessageHook(WindowMessageHook fn) { return Store(messageHook, std::move(fn)); }
const WindowSizeHook& Ex_Window::SetSizeHook(WindowSizeHook fn) { return Store(sizeHook, std::move(fn)); }
// Each control hook setter writes its own field, so setting one never clears another; the caller
// can test the returned entry to see whether the call is now off.
const WindowControlHook& Ex_Window::SetMouseDownHook(WindowControlHook fn) { return Store(mouseDownHook, std::move(fn)); }
const WindowControlHook& Ex_Window::SetMouseUpHook(WindowControlHook fn) { return Store(mouseUpHook, std::move(fn)); }
const WindowControlHook& Ex_Window::SetClickHook(WindowControlHook fn) { return Store(clickHook, std::move(fn)); }
const WindowControlHook& Ex_Window::SetDoubleClickHook(WindowControlHook fn) {
  return Store(doubleClickHook, std::move(fn));
}
const WindowControlHook& Ex_Window::SetRightDownHook(WindowControlHook fn) { return Store(rightDownHook, std::move(fn)); }
const WindowControlHook& Ex_Window::SetRightUpHook(WindowControlHook fn) { return Store(rightUpHook, std::move(fn)); }
const WindowControlHook& Ex_Window::SetMouseLeaveHook(WindowControlHook fn) {
  return Store(mouseLeaveHook, std::move(fn));
}
const WindowControlHook& Ex_Window::SetMouseEnterHook(WindowControlHook fn) {
  return Store(mouseEnterHook, std::move(fn));
}
const WindowControlHook& Ex_Window::SetFocusGainedHook(WindowControlHook fn) {
  return Store(focusGainedHook, std::move(fn));
}
const WindowControlHook& Ex_Window::SetFocusLostHook(WindowControlHook fn) {
  return Store(focusLostHook, std::move(fn));
}
