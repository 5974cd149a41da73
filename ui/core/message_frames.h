#pragma once
// The messages a window is handling right now on this thread, innermost
// first. A window procedure opens a frame for each message; an object that
// ends while one of its messages is still on the stack (a handler destroyed
// it) marks its frames, and the frames then carry what the procedure still
// needs (the native window and its previous procedure) without touching the
// object again. Frames only compare the object's address, never read it.
#include <windows.h>

class MessageFrame {
 public:
  MessageFrame(const void* object, HWND hwnd, WNDPROC previous);
  ~MessageFrame();
  MessageFrame(const MessageFrame&) = delete;
  MessageFrame& operator=(const MessageFrame&) = delete;

  // True when `object` ended while one of its messages was being handled.
  static bool ObjectGone(const void* object);
  // Called by an ending object: every open frame of it is marked.
  static void MarkGone(const void* object);
  // The innermost open frame of `object`, or nullptr.
  static const MessageFrame* Innermost(const void* object);

  HWND Window() const { return hwnd_; }
  WNDPROC Previous() const { return previous_; }

 private:
  const void* object_;
  HWND hwnd_;
  WNDPROC previous_;
  bool gone_ = false;
  MessageFrame* outer_;
};
