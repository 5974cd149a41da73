#pragma once
// Window messages through which controls reach their host window, and the
// small blocks some of them carry. A block travels as an owned heap object:
// the sender allocates it and hands it over in lparam, the receiver adopts
// and frees it.
#include <windows.h>

#include <memory>

#include "ui/core/rect_f.h"

namespace toolkit_message {
// Recompose a rectangle. wparam: 1 when posted by Invalidate, 0 when sent by
// the end of a paint. lparam: RectF block.
inline constexpr UINT kRecompose = 10256;
// A control moved. wparam: the control; lparam: 1 when the screen must be
// updated. Answer 1 = done, 0 = composition suspended, try again.
inline constexpr UINT kControlMoved = 10257;
// Deliver an event. wparam: the control; lparam: EventBlock. Answer: the
// result of the delivery.
inline constexpr UINT kDeliverEvent = 10258;
}  // namespace toolkit_message

struct EventBlock {
  UINT msg = 0;
  WPARAM wparam = 0;
  LPARAM lparam = 0;
};

// Sender side: gives up ownership of the block into a message parameter.
template <typename Block>
LPARAM HandOverBlock(std::unique_ptr<Block> block) {
  return reinterpret_cast<LPARAM>(block.release());
}

// Receiver side: takes ownership of the block a message carried.
template <typename Block>
std::unique_ptr<Block> AdoptBlock(LPARAM lparam) {
  return std::unique_ptr<Block>(reinterpret_cast<Block*>(lparam));
}
