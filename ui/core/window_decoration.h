#pragma once
// The window's caption bar as the window sees it. The bar itself is made of
// controls and lives in a higher layer; the window only builds it through
// the process-wide factory, lays it out, tells it the title and asks it
// three questions.
#include <windows.h>

#include <functional>
#include <memory>
#include <string>

class Ex_Window;
class Ex_Control;

class WindowDecoration {
 public:
  virtual ~WindowDecoration() = default;
  // Places the bar for the window's current size.
  virtual void Layout(Ex_Window& window) = 0;
  // The host window's title changed.
  virtual void SetTitle(const std::wstring& title) = 0;
  // Whether a press on `control` drags the window as the bare caption does.
  virtual bool DragsWindow(const Ex_Control* control) const = 0;
  virtual int ButtonCount() const = 0;
  virtual bool HasCloseButton() const = 0;
  // The narrowest the window may be made (its minimum tracking width).
  virtual int MinimumWidth() const = 0;
};

// Builds the decoration for a window whose captionFlags are set; called
// while the window's composition is suspended.
using WindowDecorationFactory = std::function<std::unique_ptr<WindowDecoration>(Ex_Window& window)>;

// The factory every Ex_Window::Create uses; without one windows get no caption bar.
void SetWindowDecorationFactory(WindowDecorationFactory factory);
const WindowDecorationFactory& GetWindowDecorationFactory();
