// Ex_ListView: creation, destruction, the message switch, properties and the
// way operations reach the host window's thread.
#include "ui/controls/list/list_view.h"

#include <algorithm>
#include <utility>

#include "ui/gfx/string_format.h"
#include "ui/core/toolkit.h"
#include "ui/core/window.h"

namespace {

// StringFormatFlagsNoWrap | StringFormatFlagsMeasureTrailingSpaces.
constexpr int kListFormatFlags = 0x1000 | 0x800;
constexpr int kTrimmingEllipsisCharacter = 3;

}  // namespace

// --- Reaching the host window's thread ---

Ex_ListView::UpdateScope::UpdateScope(Ex_ListView& list) : list_(list), lock_(list.model.Acquire()) {
  if (list_.scopeDepth_++ == 0) list_.scopeThread_ = GetCurrentThreadId();
}

Ex_ListView::UpdateScope::~UpdateScope() {
  if (--list_.scopeDepth_ != 0) return;
  list_.scopeThread_ = 0;
  std::vector<Deferred> pending;
  pending.swap(list_.deferred_);
  lock_.unlock();
  // Sent only now: a send waits for the host window's thread, which may
  // itself be waiting for the lock this scope held.
  for (const Deferred& d : pending) list_.Notify(d.msg, d.wparam, d.lparam, d.post);
}

void Ex_ListView::Notify(UINT msg, WPARAM wparam, LPARAM lparam, bool post) {
  if (!handle) return;
  if (scopeThread_ == GetCurrentThreadId()) {
    for (const Deferred& d : deferred_) {
      if (d.msg == msg && d.wparam == wparam && d.lparam == lparam) return;  // one is enough
    }
    deferred_.push_back(Deferred{msg, wparam, lparam, post});
    return;
  }
  if (post) {
    PostEvent(msg, wparam, lparam);
  } else {
    SendEvent(msg, wparam, lparam);
  }
}

void Ex_ListView::NotifyRowChanged(int row) {
  // Checked after the change was stored: the painting thread sets the visible
  // range before it reads rows, so either it reads the new data or this sees
  // the new range.
  if (!handle || !model.IsRowVisible(row)) return;
  {
    std::lock_guard<std::mutex> guard(queuedRowsMutex_);
    if (std::find(queuedRows_.begin(), queuedRows_.end(), row) == queuedRows_.end()) queuedRows_.push_back(row);
  }
  // A post never waits for the host window's thread, so it is safe inside an UpdateScope too.
  if (!queuedRowsPosted_.exchange(true)) PostEvent(list_message::kRowsChanged, list_message::kRowsQueued, 0);
}

// --- Messages ---
//
//   WM_CREATE        layout, scroll bars, background, header, rows
//   WM_DESTROY       bitmaps, rows, columns, font and format released
//   WM_PAINT         rows rendered, composed
//   keys, mouse      typed handlers in list_view_input.cpp
//   focus in/out     the current row re-rendered (its focus cue)
//   resized          everything laid out and rendered again
//   alpha changed    both scroll bars follow
//   window rendered  the current row (single selection) or all rows again
//   4102..4122       the list messages (list_view_layout.cpp)
LRESULT Ex_ListView::HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) {
  const LRESULT hooked = MessageHook(msg, wparam, lparam);
  if (hooked != -1) return hooked;
  // Like the input handlers, leaving takes the model's lock only around its own steps.
  if (msg == control_event::kMouseLeave) {
    OnMouseLeave();
    return -1;
  }
  // Everything else renders: it holds the model once for the whole pass, so
  // a worker appending rows waits at most once instead of once per row read.
  auto hold = model.Acquire();
  switch (msg) {
    case WM_CREATE:
      UpdateLayout();
      CreateScrollBars();
      RenderBackground();
      RenderHeader(HeaderRender::kIfChanged);
      RenderRows(RowsBitmap::kRecreate);
      PlaceScrollBars();
      // Rows added before creation: the vertical bar follows them at once.
      OnContentHeightChanged();
      break;
    case WM_DESTROY:
      ReleaseAll();
      break;
    case WM_PAINT:
      RenderRows(RowsBitmap::kReuse);
      Present();
      break;
    case control_event::kFocusGained:
    case control_event::kFocusLost:
      // The cue is owed when the focus came from the keyboard (the window knows it).
      focusCuePending_ = msg == control_event::kFocusGained && window && window->KeyboardFocus() == this;
      RenderRow(model.CurrentRow(), RowOutput::kPresent);
      break;
    case control_event::kResized:
      OnResized();
      break;
    case control_event::kAlphaChanged:
      hScrollBar.Alpha(static_cast<int>(lparam));
      vScrollBar.Alpha(static_cast<int>(lparam));
      break;
    case control_event::kWindowRendered:
      if (model.SingleSelect() != 0) {
        RenderRow(model.CurrentRow(), RowOutput::kPresent);
      } else {
        RenderRows(RowsBitmap::kReuse);
        Present();
      }
      break;
    case list_message::kRowsChanged:
      OnRowsChanged(wparam, static_cast<int>(lparam));
      break;
    case list_message::kAllDeleted:
      OnAllDeleted();
      break;
    case list_message::kScrollTo: {
      // Targets outside the scrollable range stop at its ends.
      const int range = std::max(0, ContentHeight() - static_cast<int>(viewRect.height));
      const int y = std::clamp(static_cast<int>(lparam), 0, range);
      SetScrollY(y);
      vScrollBar.Position(y);
      break;
    }
    case list_message::kContentHeightChanged:
      OnContentHeightChanged();
      break;
    case list_message::kColumnsChanged:
      OnColumnsChanged(lparam == 1);
      break;
    default:
      break;
  }
  return -1;
}

int Ex_ListView::KeyHook(const KeyEvent& event) {
  if (event.modifiers.control) return 1;
  return (event.virtualKey >= VK_LEFT && event.virtualKey <= VK_DOWN) ? 1 : 0;
}

int Ex_ListView::MessageHook(UINT, WPARAM, LPARAM) { return -1; }

int Ex_ListView::LayoutHook(const RectF&, const RectF&, const RectF&) { return 0; }

// --- Creation and destruction ---

void Ex_ListView::Configure(const ListViewOptions& options) {
  viewMode = std::clamp(options.viewMode.value_or(kListReportView), 0, 2);
  const bool report = viewMode == kListReportView;
  headerHidden = (!report || options.headerHidden.value_or(false)) ? 1 : 0;
  gridLines = options.gridLines.value_or(report ? 3 : 0);
  model.SingleSelect(options.singleSelect.value_or(1));
  checkBoxes = (report && options.checkBoxes.value_or(false)) ? 1 : 0;
  textColour = options.textColour.value_or(0xD2000000);
  hoverTextColour = options.hoverTextColour.value_or(0);
  selectedTextColour = options.selectedTextColour.value_or(0);
  hoverBackColour = options.hoverBackColour.value_or(0);
  selectedBackColour = options.selectedBackColour.value_or(0);
  backColour = options.backColour.value_or(0xD2FFFFFF);
  headerTextColour = options.headerTextColour.value_or(0);
  border = options.border.value_or(0x50000000);
  itemLayout = viewMode == kListIconView ? 6 : 4;
  scrollX = scrollY = 0;

  ownedFont_.Reset();
  font = DefaultFont();
  if (options.fontName || options.fontSize || options.fontStyle) {
    const std::string family = options.fontName.value_or(FontFamilyName(DefaultFont()));
    ownedFont_ = CreateFontByName(family, static_cast<float>(options.fontSize.value_or(12)),
                                  options.fontStyle.value_or(0));
    if (ownedFont_) font = ownedFont_.Get();
  }
  stringFormat = BuildControlStringFormat(0, kTrimmingEllipsisCharacter, 0, kListFormatFlags);
}

Ex_Control* Ex_ListView::CreateWith(Ex_Control* parentControl, HWND host, float x, float y, float width,
                                    float height, const ListViewOptions& options) {
  if (handle == this) return handle;
  Configure(options);
  const RectF r{x, y, width, height};
  ControlOptions base;
  base.visible = options.visible.value_or(true);
  Ex_Control* created = parentControl ? Ex_Control::Create(parentControl, r, base) : Ex_Control::Create(host, r, base);
  if (!created) ReleaseAll();
  return created;
}

Ex_Control* Ex_ListView::Create(HWND host, float x, float y, float width, float height,
                                const ListViewOptions& options) {
  return CreateWith(nullptr, host, x, y, width, height, options);
}

Ex_Control* Ex_ListView::Create(Ex_Control* parentControl, float x, float y, float width, float height,
                                const ListViewOptions& options) {
  if (!parentControl) return nullptr;
  return CreateWith(parentControl, nullptr, x, y, width, height, options);
}

void Ex_ListView::ReleaseAll() {
  backgroundBitmap.Reset();
  headerBitmap.Reset();
  rowsGraphics_.Reset();
  rowsBitmap.Reset();
  model.DeleteAllItems();
  while (model.GetColumnCount() > 0) model.DeleteColumn(1);
  FreeFont();
  stringFormat.Reset();
  contentRect = itemsRect = viewRect = headerRect = RectF{};
  scrollX = scrollY = 0;
  cellWidth = rowHeight = 0;
  itemsPerRow = 1;
  lineHeight_ = 0;
  knownRowCount_ = 0;
  {
    std::lock_guard<std::mutex> guard(queuedRowsMutex_);
    queuedRows_.clear();
  }
  queuedRowsPosted_ = false;
  contentHeightPosted_ = false;
  SyncMetrics();
}

void Ex_ListView::FreeFont() {
  ownedFont_.Reset();
  font = nullptr;
}

void Ex_ListView::SetImageLists(std::optional<HIMAGELIST> large, std::optional<HIMAGELIST> header,
                                std::optional<HIMAGELIST> small) {
  if (large) imageListLarge = *large;
  if (header) imageListHeader = *header;
  if (small) imageListSmall = *small;
  if (!handle) return;
  UpdateLayout();
  PlaceScrollBars();
  // Row and header heights changed: the bars, the header and the rows follow.
  OnContentHeightChanged();
  RenderHeader(HeaderRender::kRemake);
  RenderRows(RowsBitmap::kRecreate);
  Present();
}

// --- Properties ---

int Ex_ListView::SingleSelect(std::optional<int> value) { return model.SingleSelect(value); }

int Ex_ListView::HotTrack(std::optional<int> value) { return model.HotTrack(value); }

int Ex_ListView::SetClickHandler(Ex_RowHandler handler) {
  onClick = std::move(handler);
  return 1;
}

int Ex_ListView::SetRightClickHandler(Ex_RowHandler handler) {
  onRightClick = std::move(handler);
  return 1;
}

int Ex_ListView::SetPressHandler(Ex_RowHandler handler) {
  onPress = std::move(handler);
  return 1;
}

int Ex_ListView::SetCheckHandler(Ex_RowHandler handler) {
  onCheck = std::move(handler);
  return 1;
}

int Ex_ListView::RaiseRowEvent(const Ex_RowHandler& handler, int row, int value1, int value2) {
  if (!handler) return 0;
  // A copy: the handler may rebind handlers or open a nested message loop.
  const Ex_RowHandler handlerCopy = handler;
  handlerCopy.Invoke(parent, this, row, value1, value2);
  return 0;
}
