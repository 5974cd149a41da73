/*
 * Wraps the Win32 calls the toolkit needs: style words, the desktop work area, window icons, popup
 * host windows, topmost placement, GDI+ text measuring and the popup message hook.
 * CreatePopupHostWindow builds on GetWorkArea and GetWindowIcon. PopupHook reads each popup's kind
 * and its menu links from window properties that its creator sets.
 */
#include "ui/core/native_glue.h"

#include "base/text_codec.h"
#include "ui/core/input_decoder.h"
#include "ui/core/window_properties.h"

namespace {

// Extended selects GWL_EXSTYLE and Normal selects GWL_STYLE.
int StyleIndex(StyleWord word) { return word == StyleWord::Extended ? GWL_EXSTYLE : GWL_STYLE; }

}  // namespace

void AddWindowStyle(HWND hwnd, LONG_PTR bits, StyleWord word) {
  const LONG_PTR current = GetWindowLongPtrW(hwnd, StyleIndex(word));
  if ((current & bits) == 0) SetWindowLongPtrW(hwnd, StyleIndex(word), current | bits);
}

void RemoveWindowStyle(HWND hwnd, LONG_PTR bits, StyleWord word) {
  const LONG_PTR current = GetWindowLongPtrW(hwnd, StyleIndex(word));
  if ((current & bits) != 0) SetWindowLongPtrW(hwnd, StyleIndex(word), current & ~bits);
}

bool HasWindowStyle(HWND hwnd, LONG_PTR bits, StyleWord word) {
  return (GetWindowLongPtrW(hwnd, StyleIndex(word)) & bits) != 0;
}

WorkArea GetWorkArea() {
  RECT area{};
  if (!SystemParametersInfoW(SPI_GETWORKAREA, 0, &area, 0)) return {};
  // The edges become a size: a work area from left 0 to right 1920 gives width 1920.
  return WorkArea{area.left, area.top, area.right - area.left, area.bottom - area.top};
}

HICON GetWindowIcon(HWND hwnd, bool big) {
  auto icon = reinterpret_cast<HICON>(SendMessageW(hwnd, WM_GETICON, big ? ICON_BIG : ICON_SMALL, 0));
  // WM_GETICON answers null when no icon was set on the window; the class icon may be null too.
  if (!icon) icon = reinterpret_cast<HICON>(GetClassLongPtrW(hwnd, big ? GCLP_HICON : GCLP_HICONSM));
  return icon;
}

HWND CreatePopupHostWindow(HWND owner, const PopupHostOptions& options) {
  const WorkArea work = GetWorkArea();
  int width = 380;
  int height = 250;
  // Without a width both sizes take their defaults; the height alone is not consulted.
  if (options.width) {
    width = *options.width;
    // A width given without a height yields a height of 0.
    height = options.height.value_or(0);
  }
  // For example, with work width 1920, left 0 and the default width 380, x is (1920 - 0 - 380) / 2
  // = 770.
  const int x = options.x.value_or((work.width - work.left - width) / 2);
  const int y = options.y.value_or((work.height - work.top - height) / 2);
  // Names and titles are converted to UTF-16 through ToWide before creation.
  const std::wstring className = ToWide(options.className.value_or("Ex_DirectUI"));
  const std::wstring title = ToWide(options.title.value_or(""));

  HWND hwnd = CreateWindowExW(options.extendedStyle.value_or(0), className.c_str(), title.c_str(),
                              options.style.value_or(kPopupHostDefaultStyle), x, y, width, height, owner, nullptr,
                              GetModuleHandleW(nullptr), nullptr);
  if (!hwnd) return nullptr;
  // Each icon is read and then set on the window itself, so a window that only had class icons now
  // carries them as window icons.
  SendMessageW(hwnd, WM_SETICON, ICON_SMALL, reinterpret_cast<LPARAM>(GetWindowIcon(hwnd, false)));
  SendMessageW(hwnd, WM_SETICON, ICON_BIG, reinterpret_cast<LPARAM>(GetWindowIcon(hwnd, true)));
  // The window stays hidden unless show is true.
  if (options.show.value_or(false)) {
    ShowWindow(hwnd, SW_SHOWNORMAL);
    UpdateWindow(hwnd);
  }
  return hwnd;
}

bool MakeTopmost(HWND hwnd) {
  return SetWindowPos(hwnd, HWND_TOPMOST, 0, 0, 0, 0, SWP_NOSIZE | SWP_NOMOVE) != FALSE;
}

bool MeasureString(GpGraphics* graphics, const std::wstring& text, GpFont* font, const RectF& layout,
                   GpStringFormat* format, RectF& measured) {
  const GpRectF in(layout.x, layout.y, layout.width, layout.height);
  GpRectF out;
  // A length of -1 measures up to the terminating null.
  if (GdipMeasureString(graphics, text.c_str(), -1, font, &in, format, &out, nullptr, nullptr) != Gdiplus::Ok) {
    return false;
  }
  // measured is written only on success.
  measured = RectF{out.X, out.Y, out.Width, out.Height};
  return true;
}

LRESULT PopupHook(HWND hwnd, UINT msg, WPARAM wparam, LPARAM lparam) {
  const auto kind = static_cast<PopupKind>(reinterpret_cast<INT_PTR>(GetWindowProperty(hwnd, window_property::kPopupFlags)));
  switch (msg) {
    case WM_ACTIVATE:
      // Only deactivation is handled.
      if (ActivationActivates(wparam)) break;
      if (kind == PopupKind::Menu) {
        // Focus moving to another window of the same chain (a submenu) keeps the chain open.
        const auto activated = reinterpret_cast<HWND>(lparam);
        // lparam is the window being activated, or null. When it carries kMenuHost it belongs to a
        // menu chain and everything stays open; otherwise the chain's root is closed by posting,
        // so this message finishes first.
        if (!activated || !GetWindowProperty(activated, window_property::kMenuHost)) {
          auto root = static_cast<HWND>(GetWindowProperty(hwnd, window_property::kMenuHost));
          if (root) PostMessageW(root, WM_CLOSE, 0, 0);
        }
      } else if (kind == PopupKind::SelfClosing) {
        // A self-closing popup closes itself on losing activation.
        PostMessageW(hwnd, WM_CLOSE, 0, 0);
      }
      break;
    case WM_CHAR:
      // Menu items answer without Alt to the character a key produced under
      // the keyboard layout, never to a key code: F5 (0x74) is not 't', the
      // keypad's 1 (0x61) not 'a'. Control characters (Esc, Enter) name no item.
      if (kind == PopupKind::Menu && wparam >= L' ') SendMessageW(hwnd, WM_SYSCHAR, wparam, lparam);
      break;
    case WM_KEYDOWN:
      // Esc closes a popup of any kind.
      if (wparam == VK_ESCAPE) PostMessageW(hwnd, WM_CLOSE, 0, 0);
      break;
    case WM_DESTROY:
      if (kind == PopupKind::Menu) {
        for (const char* key : {window_property::kMenuHost, window_property::kMenuSub, window_property::kMenuActive,
                                window_property::kMenuEvent, window_property::kMenuColour}) {
          RemoveWindowProperty(hwnd, key);
        }
      } else if (kind == PopupKind::MessageBox) {
        RemoveWindowProperty(hwnd, window_property::kMessageBoxIcon);
      }
      // kPopupFlags goes last, after the kind-specific properties, so that no property outlives
      // the window.
      RemoveWindowProperty(hwnd, window_property::kPopupFlags);
      break;
    default:
      break;
  }
  return -1;
}

bool OnWindowThread(HWND hwnd) { return GetWindowThreadProcessId(hwnd, nullptr) == GetCurrentThreadId(); }
