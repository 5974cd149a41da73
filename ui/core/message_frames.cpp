/*
 * Keeps a linked stack of open frames for each thread. A constructor pushes itself as the
 * innermost frame and its destructor restores the outer one, so frames must end in reverse order
 * of creation, as scoped locals do.
 */
#include "ui/core/message_frames.h"

namespace {
// thread_local: each thread walks only the frames it opened.
thread_local MessageFrame* innermostFrame = nullptr;
}

MessageFrame::MessageFrame(const void* object, HWND hwnd, WNDPROC previous)
    : object_(object), hwnd_(hwnd), previous_(previous), outer_(innermostFrame) {
  innermostFrame = this;
}

MessageFrame::~MessageFrame() { innermostFrame = outer_; }

bool MessageFrame::ObjectGone(const void* object) {
  for (const MessageFrame* f = innermostFrame; f; f = f->outer_) {
    if (f->object_ == object && f->gone_) return true;
  }
  return false;
}

void MessageFrame::MarkGone(const void* object) {
  for (MessageFrame* f = innermostFrame; f; f = f->outer_) {
    if (f->object_ == object) f->gone_ = true;
  }
}

const MessageFrame* MessageFrame::Innermost(const void* object) {
  for (const MessageFrame* f = innermostFrame; f; f = f->outer_) {
    if (f->object_ == object) return f;
  }
  return nullptr;
}
