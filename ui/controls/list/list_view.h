#pragma once
// Ex_ListView: the toolkit's list control.
//
// A table of rows and columns with an optional header, in three view modes
// (report, icon grid, single-column list), with hover and selection states,
// per-row data, text colour, indent and check box, per-cell text and image,
// single or multiple selection and row events.
//
// The data lives in a ListViewModel (list_view_model.h) behind one lock, so
// every data operation may be called from any thread. The operations never
// paint: they hand repainting to the list messages (list_message below),
// which run on the host window's thread, where all painting happens. The
// files:
//   list_view.cpp          creation, destruction, the message switch, properties
//   list_view_rows.cpp     the data operations and the messages they raise
//   list_view_layout.cpp   layout, scroll bars, scrolling, geometry, hit test
//   list_view_paint.cpp    the three bitmaps, one row, composition
//   list_view_input.cpp    mouse, wheel and keyboard
//   list_view_sort.cpp     sorting, header clicks and the header's sort arrow
//   list_view_cells.cpp    a cell's own text colour and tooltip
#include <windows.h>
#include <commctrl.h>

#include <atomic>
#include <climits>
#include <concepts>
#include <cstdint>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <type_traits>
#include <vector>

#include "ui/gfx/argb_color.h"
#include "ui/controls/list/list_view_model.h"
#include "ui/controls/scroll_bar/scroll_bar.h"
#include "ui/core/control.h"
#include "base/handles.h"

// The list's own messages (list_message) are in ui/core/toolkit_messages.h.

// What a row event calls: (parent, list, row, value1, value2) for a list with
// a parent control, (list, row, value1, value2) otherwise.
class Ex_RowHandler {
 public:
  using WithoutParent = std::function<void(Ex_Control* list, int row, int value1, int value2)>;
  using WithParent = std::function<void(Ex_Control* parent, Ex_Control* list, int row, int value1, int value2)>;

  Ex_RowHandler() = default;
  template <typename Callable>
    requires(!std::same_as<std::remove_cvref_t<Callable>, Ex_RowHandler>)
  Ex_RowHandler(Callable callable) {  // NOLINT: implicit, so the Set*Handler operations take plain callables
    constexpr bool takesParent = std::is_invocable_v<Callable&, Ex_Control*, Ex_Control*, int, int, int>;
    constexpr bool takesList = std::is_invocable_v<Callable&, Ex_Control*, int, int, int>;
    static_assert(takesParent || takesList,
                  "a row handler takes (list, row, value1, value2) or (parent, list, row, value1, value2)");
    if constexpr (takesParent) withParent_ = callable;
    if constexpr (takesList) withoutParent_ = callable;
  }
  explicit operator bool() const { return withParent_ || withoutParent_; }
  void Invoke(Ex_Control* parent, Ex_Control* list, int row, int value1, int value2) const {
    if (parent && withParent_) withParent_(parent, list, row, value1, value2);
    else if (withoutParent_) withoutParent_(list, row, value1, value2);
    else if (withParent_) withParent_(parent, list, row, value1, value2);
  }

 private:
  WithParent withParent_;
  WithoutParent withoutParent_;
};

// Whether RenderRows draws into the rows bitmap it has or into a new one (after a layout change).
enum class RowsBitmap { kReuse, kRecreate };

// Whether RenderHeader remakes the header bitmap even when nothing it
// shows changed.
enum class HeaderRender { kIfChanged, kRemake };

// Where RenderRow's picture of a row goes.
enum class RowOutput {
  kRowsBitmap,  // into the rows bitmap only; a later Present shows it
  kPresent,     // also composed into the control and pushed to the screen
};

// The optional arguments of Ex_ListView::Create; an absent one takes the
// default noted beside it.
struct ListViewOptions {
  std::optional<int> viewMode;  // kListReportView
  std::optional<bool> headerHidden;  // shown in report mode; always hidden in icon and list mode
  std::optional<int> gridLines;  // 3 in report mode (bit 1 rows, bit 2 columns), else 0
  std::optional<int> singleSelect;  // 1
  std::optional<bool> checkBoxes;  // off; report mode only
  std::optional<ArgbColor> textColour;  // 0xD2000000
  std::optional<ArgbColor> hoverTextColour;  // 0 = the row's own
  std::optional<ArgbColor> selectedTextColour;  // 0 = the row's own
  std::optional<ArgbColor> hoverBackColour;  // 0 = from the window's colour
  std::optional<ArgbColor> selectedBackColour;  // 0 = from the window's colour
  std::optional<ArgbColor> backColour;  // 0xD2FFFFFF; 0 = no fill
  std::optional<ArgbColor> headerTextColour;  // 0 = 0xD2000000
  // When none of the three font arguments is given the list shares DefaultFont.
  std::optional<std::string> fontName;  // code page 936; the default font's family
  std::optional<int> fontSize;  // 12
  std::optional<int> fontStyle;  // regular
  std::optional<ArgbColor> border;  // 0x50000000 (a DrawFrame style or colour)
  std::optional<bool> visible;  // shown
};

// The direction a sorted column's header arrow shows.
inline constexpr int kListSortNone = 0;
inline constexpr int kListSortAscending = 1;  // the arrow points up
inline constexpr int kListSortDescending = 2;  // the arrow points down

class Ex_ListView : public Ex_Control {
 public:
  static constexpr int kClassId = 8;
  static constexpr int kCheckBoxSize = 17;
  // Queued row repaints drawn in one turn of the message loop at most.
  static constexpr std::size_t kRowsPerTurn = 6;

  // Holds the list's data across several operations on one thread: other
  // threads wait, and the repaints the operations ask for are sent when the
  // outermost scope ends. A search worker appends a row with its number and
  // all its cells under one scope, so concurrent workers number their rows
  // in one sequence and no row is ever shown half-filled.
  class UpdateScope {
   public:
    explicit UpdateScope(Ex_ListView& list);
    ~UpdateScope();
    UpdateScope(const UpdateScope&) = delete;
    UpdateScope& operator=(const UpdateScope&) = delete;

   private:
    Ex_ListView& list_;
    ListViewModel::Lock lock_;
  };

  Ex_ListView() = default;

  LRESULT HandleMessage(UINT msg, WPARAM wparam, LPARAM lparam) override;
  // Hover, selection by mouse, check boxes and the row events (list_view_input.cpp).
  LRESULT OnMouse(const MouseEvent& event) override;
  // KeyHook, then keyboard navigation.
  LRESULT OnKey(const KeyEvent& event) override;
  LRESULT OnWheel(const WheelEvent& event) override;
  int ClassId() const override { return kClassId; }

  // --- Scrolling (bound to the scroll bars) ---
  virtual void SetScrollX(int pos);
  virtual void SetScrollY(int pos);

  // --- Layout and painting (host window's thread) ---
  virtual void UpdateLayout();
  virtual void PlaceScrollBars();
  virtual void CreateScrollBars();
  virtual void RenderBackground();
  virtual void RenderHeader(HeaderRender render);
  // Draws every visible row into the rows bitmap (composed by Present).
  virtual void RenderRows(RowsBitmap bitmap);
  virtual void Present();
  // Draws one visible row; a presented row shows the keyboard focus cue
  // once after the focus came from the keyboard.
  virtual void RenderRow(int row, RowOutput output);

  virtual int ItemState(int row, std::optional<int> state = std::nullopt);
  virtual int RowFromContentY(float x, float y) const;
  // The row's rectangle in rowsBitmap coordinates.
  virtual RectF GetItemRect(int row) const;
  // x, y in window-client coordinates. True when a row is hit.
  virtual bool HitTest(int x, int y, int* row, int* column, bool wantColumn) const;
  // Sees every key press before the navigation; its answer is not used.
  virtual int KeyHook(const KeyEvent& event);
  // Sees every event but input first; a result other than -1 is the event's result.
  virtual int MessageHook(UINT msg, WPARAM wparam, LPARAM lparam);
  virtual int LayoutHook(const RectF& content, const RectF& header, const RectF& items);

  virtual Ex_Control* Create(HWND host, float x, float y, float width, float height,
                             const ListViewOptions& options = {});
  virtual Ex_Control* Create(Ex_Control* parentControl, float x, float y, float width, float height,
                             const ListViewOptions& options = {});

  virtual void SetImageLists(std::optional<HIMAGELIST> large = std::nullopt,
                             std::optional<HIMAGELIST> header = std::nullopt,
                             std::optional<HIMAGELIST> small = std::nullopt);
  virtual void FreeFont();

  // --- Columns ---
  virtual int InsertColumn(int index, const std::string& text, std::optional<int> width = std::nullopt,
                           std::optional<int> alignment = std::nullopt, std::optional<int> icon = std::nullopt);
  virtual bool DeleteColumn(int column);
  virtual std::string GetColumnText(int column) const;
  virtual void SetColumnText(int column, const std::string& text);
  virtual int GetColumnWidth(int column) const;
  virtual bool SetColumnWidth(int column, int width);
  virtual int GetColumnIcon(int column) const;
  virtual bool SetColumnIcon(int column, int icon);
  virtual int GetColumnCount() const;
  virtual std::vector<std::uint8_t> GetRowsBlock(std::optional<int> flag = std::nullopt) const;

  // --- Rows ---
  virtual int GetItemCount() const;
  virtual int InsertItem(std::optional<int> index, const std::string& text, std::optional<int> image = std::nullopt,
                         int data = 0, int indent = 0, std::optional<ArgbColor> rowTextColour = std::nullopt,
                         std::optional<bool> redraw = std::nullopt);
  virtual bool DeleteItem(int row);
  virtual void DeleteAllItems();
  virtual void SetItemText(int row, std::optional<int> column, const std::string& text,
                           std::optional<bool> redraw = std::nullopt);
  virtual std::string GetItemText(int row, std::optional<int> column = std::nullopt) const;
  virtual bool SetItemData(int row, int data);
  virtual int GetItemData(int row) const;
  virtual void SetItemTextColour(int row, ArgbColor colour, std::optional<bool> redraw = std::nullopt);
  virtual int SelectedItem(std::optional<int> row = std::nullopt);
  virtual int FindItem(const std::string& text, std::optional<int> start = std::nullopt,
                       std::optional<bool> exact = std::nullopt, std::optional<int> column = std::nullopt) const;
  virtual int FindItemByData(int data, std::optional<int> start = std::nullopt) const;
  virtual bool EnsureVisible(int row);
  virtual bool SetCellImage(int row, int column, int image, std::optional<bool> redraw = std::nullopt);
  virtual int GetCellImage(int row, int column) const;
  virtual int SingleSelect(std::optional<int> value = std::nullopt);
  virtual bool AddToSelection(int row);
  // Replaces *array (when given) with a copy of the selection and returns it.
  virtual std::vector<int> GetSelectedItems(std::vector<int>* array = nullptr) const;
  virtual bool RemoveFromSelection(int row);
  virtual int GetSelectedCount() const;
  virtual bool IsItemSelected(int row) const;
  virtual int HotTrack(std::optional<int> value = std::nullopt);
  virtual int GetItemChecked(int row) const;
  virtual int SetItemChecked(int row, int value);
  virtual int SetClickHandler(Ex_RowHandler handler);
  virtual int SetRightClickHandler(Ex_RowHandler handler);
  virtual int SetPressHandler(Ex_RowHandler handler);
  virtual int SetCheckHandler(Ex_RowHandler handler);
  virtual int RaiseRowEvent(const Ex_RowHandler& handler, int row, int value1 = 0, int value2 = 0);
  virtual bool RedrawRowsFrom(int row);
  virtual bool RedrawRowIfVisible(int row);
  virtual bool IsValidIndex(std::optional<int> row = std::nullopt, std::optional<int> column = std::nullopt) const;
  virtual bool FindInSelection(int row, int* position) const;

  // --- A cell's own look (list_view_cells.cpp), from any thread ---
  // The cell's text colour instead of the row's (0: the row's again). A
  // hover or selected text colour of the list still wins over it.
  virtual void SetCellTextColour(int row, int column, ArgbColor colour, std::optional<bool> redraw = std::nullopt);
  virtual ArgbColor GetCellTextColour(int row, int column) const;
  // What the cell's tooltip says instead of its text (empty: its text again).
  // Shown from the next time the pointer enters the cell.
  virtual void SetCellTooltip(int row, int column, const std::string& text);
  // The tooltip the cell shows: its own, else its text.
  virtual std::string GetCellTooltip(int row, int column) const;

  // --- Order and the header's sort arrow (list_view_sort.cpp) ---
  // Sorts the rows by `compare`, stably (equal rows keep their order), from
  // any thread, and keeps `compare` as the list's order for PlaceSorted; an
  // empty `compare` only forgets the order. The selection, the current and
  // the hover row stay with their rows. With an arrow column the header's
  // arrow changes in the same repaint (see SetSortArrow). False when nothing
  // was sorted.
  virtual bool SortItems(ListRowCompare compare, std::optional<int> arrowColumn = std::nullopt,
                         std::optional<int> arrowDirection = std::nullopt);
  // The same by a key read once per row (ListRowKey), ascending or
  // descending, rows without a key last either way: the faster way for keys
  // that take work to read. The list keeps the equivalent order.
  virtual bool SortItemsByKey(ListRowKey key, bool descending, std::optional<int> arrowColumn = std::nullopt,
                              std::optional<int> arrowDirection = std::nullopt);
  // Moves `row` to its place in the order of the last SortItems (the other
  // rows being in that order), after the rows equal to it; without an order
  // it stays. Returns its new number, 0 for an invalid row. A writer that
  // appends a row and fills its cells under one UpdateScope calls it last.
  virtual int PlaceSorted(int row);
  // Shows an arrow for `direction` (kListSort*) in the header of `column`;
  // column 0 or kListSortNone shows none.
  virtual void SetSortArrow(int column, int direction);
  int SortArrowColumn() const;
  int SortArrowDirection() const;
  // The column whose header lies under the window-client point; 0 when there
  // is none (outside the header strip, a hidden header, past the last column).
  // A zero-width column is never hit.
  int HeaderColumnAt(int x, int y) const;

  // Holds the data across several operations (see UpdateScope).
  [[nodiscard]] UpdateScope LockForUpdate() { return UpdateScope(*this); }

  // --- Read-only views of the state the model keeps ---
  int FirstVisible() const { return model.FirstVisible(); }
  int LastVisible() const { return model.LastVisible(); }
  int HoverRow() const { return model.HoverRow(); }
  int HoverColumn() const { return model.HoverColumn(); }
  int CurrentRow() const { return model.CurrentRow(); }
  float ContentWidth() const { return model.ContentWidth(); }
  int ContentHeight() const { return model.ContentHeight(); }

  // --- Fields ---
  GpFont* font = nullptr;  // DefaultFont or ownedFont_
  UniqueGpStringFormat stringFormat;
  ArgbColor textColour = 0xD2000000;
  ArgbColor backColour = 0xD2FFFFFF;
  ArgbColor border = 0x50000000;
  UniqueGpBitmap backgroundBitmap;
  UniqueGpBitmap headerBitmap;
  UniqueGpBitmap rowsBitmap;
  int headerHidden = 0;
  int viewMode = kListReportView;
  int gridLines = 3;
  // Rows are cleared by writing their pixels and their grid lines blended
  // from kept pictures. Off: both through GDI+ directly, the picture the
  // shortcuts must match (for tests).
  bool rowShortcuts = true;
  Ex_ScrollBar hScrollBar;
  Ex_ScrollBar vScrollBar;
  RectF contentRect;
  RectF itemsRect;
  RectF viewRect;
  RectF headerRect;
  float scrollX = 0;  // 0 or negative: the content moves left
  float scrollY = 0;  // 0 or negative: the content moves up
  int cellWidth = 0;
  int rowHeight = 0;
  int itemsPerRow = 1;
  HIMAGELIST imageListLarge = nullptr;  // stored only
  HIMAGELIST imageListHeader = nullptr;
  HIMAGELIST imageListSmall = nullptr;
  int itemLayout = 4;
  Ex_RowHandler onClick;
  Ex_RowHandler onRightClick;
  Ex_RowHandler onPress;
  ArgbColor hoverBackColour = 0;
  ArgbColor selectedBackColour = 0;
  ArgbColor hoverTextColour = 0;
  ArgbColor selectedTextColour = 0;
  ArgbColor headerTextColour = 0;
  int checkBoxes = 0;
  Ex_RowHandler onCheck;

  // Rows, columns, states and selection; safe from any thread.
  ListViewModel model;

 protected:
  // Sends (or, with post, posts) a list message to the list; inside an
  // UpdateScope on this thread it waits until the scope ends.
  void Notify(UINT msg, WPARAM wparam, LPARAM lparam, bool post = false);
  // Queues the row for re-rendering when it is in the visible range; one
  // posted list message re-renders every row queued until it runs.
  void NotifyRowChanged(int row);

 private:
  friend class UpdateScope;
  Ex_Control* CreateWith(Ex_Control* parentControl, HWND host, float x, float y, float width, float height,
                         const ListViewOptions& options);
  void Configure(const ListViewOptions& options);
  void ReleaseAll();
  void SyncMetrics();
  // List messages.
  void OnRowsChanged(WPARAM kind, int row);
  void RenderQueuedRows();
  void OnAllDeleted();
  void OnContentHeightChanged();
  void OnColumnsChanged(bool rowsToo);
  void OnResized();
  // Painting helpers.
  void UpdateVisibleRange();
  bool ComposeBitmaps();
  // The same picture through GDI+ clips, when the bitmaps cannot be locked.
  void PresentWithClips(GpGraphics* graphics);
  // After a vertical scroll: moves the rendered rows and draws only what came into view.
  void ScrollRenderedRows(float oldScrollY);
  enum class RowCue { kNone, kFocusFrame };
  void DrawRowInto(GpGraphics* rows, int row, const std::vector<ListColumn>& columns, RowCue cue);
  // A report row's grid lines from kept pictures of them; false: they are drawn directly.
  bool DrawRowGrid(GpGraphics* rows, const RectF& row, const std::vector<ListColumn>& columns);
  // Whether a presented `row` shows the keyboard focus cue now.
  bool ShowsFocusCue(int row);
  void PushArea(const RectF& local);
  float ColumnsWidth(const std::vector<ListColumn>& columns) const;
  UniqueGpBitmap IconBitmap(HIMAGELIST list, int index) const;
  int SmallIconWidth() const;
  // Input.
  void OnPointerMove(const MouseEvent& event);
  void OnMouseLeave();
  void OnButtonDown(const MouseEvent& event);
  void OnButtonUp(const MouseEvent& event);
  void OnNavigationKey(const KeyEvent& event);
  void ClearHover();
  void ScrollRowsTo(float newScrollY);
  // Sorting and the header.
  // Stores the arrow; true when it changed. Under the model's lock.
  bool StoreSortArrow(int column, int direction);
  // The sorts' shared steps: keep `order` and the arrow, run `sort` (given
  // the kept order) under the lock, follow the anchor, ask for one repaint.
  bool SortWith(ListRowCompare order, const std::function<std::vector<int>(const ListRowCompare&)>& sort,
                std::optional<int> arrowColumn, std::optional<int> arrowDirection);
  void TrackHeaderClick(const MouseEvent& event);
  void DrawSortArrow(GpGraphics* header, const std::vector<ListColumn>& columns, float headerHeight);
  // Narrows the header text of the column that shows the arrow, so the text
  // never runs under it.
  void ReserveSortArrowSpace(int column, RectF& textRect) const;
  // Rows from `row` down changed places: the posted content-height update
  // draws the visible ones again (see lowestInserted_).
  void NoteRowsMovedFrom(int row);

  UniqueGpGraphics rowsGraphics_;  // on rowsBitmap; declared after it, released first
  // The grid lines of a report row, drawn once for the row's size, place and
  // column widths and blended onto every row drawn afterwards.
  struct RowGrid {
    std::vector<int> columnWidths;
    int width = 0;
    int height = 0;
    int lines = 0;
    float x = 0;
    UniqueGpBitmap verticals;
    UniqueGpBitmap horizontal;
  };
  RowGrid rowGrid_;
  UniqueGpFont ownedFont_;  // the font unless it is DefaultFont
  float lineHeight_ = 0;
  int selectionAnchor_ = 0;  // where Shift extends the selection from
  // The focus came from the keyboard and its cue has not been shown yet.
  bool focusCuePending_ = false;
  int knownRowCount_ = 0;  // the row count the last content-height update saw
  // One content-height update is posted at a time; appends in between are
  // covered by it, because the handler reads the height when it runs.
  std::atomic<bool> contentHeightPosted_{false};
  // The lowest row inserted since the last content-height update (INT_MAX:
  // none): rows from there down moved and are drawn again if visible.
  std::atomic<int> lowestInserted_{INT_MAX};
  // The thread inside an UpdateScope (0 = none), its depth and what it put off.
  std::atomic<DWORD> scopeThread_{0};
  int scopeDepth_ = 0;
  struct Deferred {
    UINT msg;
    WPARAM wparam;
    LPARAM lparam;
    bool post;
  };
  std::vector<Deferred> deferred_;
  // Rows waiting for their re-render, and whether the message for them is on its way.
  std::mutex queuedRowsMutex_;
  std::vector<int> queuedRows_;
  std::atomic<bool> queuedRowsPosted_{false};
  // The order of the last SortItems and the header's arrow; under the model's lock.
  ListRowCompare sortOrder_;
  int sortArrowColumn_ = 0;
  int sortArrowDirection_ = kListSortNone;
  // A press on a column header (column 0: none) and where it was.
  int headerPressColumn_ = 0;
  POINT headerPressAt_{};
};
