/*
 * Keeps a menu's items in a vector addressed by 1-based indexes. IsValidIndex gates every
 * accessor, and MutableItem maps index n to slot n - 1. The property methods set a value only when
 * one is passed and always return the current value. ItemText wraps ItemTextW, converting the text
 * to wide on the way in and back to narrow on the way out, so only the wide copy is stored.
 */
#include "ui/controls/menu/menu_model.h"

#include "base/text_codec.h"

void Ex_MenuModel::AddItem(const std::wstring& text, std::optional<std::vector<std::uint8_t>> image, int kind,
                           int style, bool sendCommand, MenuCommand command, std::optional<ArgbColor> textColor,
                           int textEffect, ArgbColor effectColor, ArgbColor highlightColor) {
  MenuItem item;
  item.text = text;
  // Without an image, the item's image bytes stay empty.
  if (image) item.image = std::move(*image);
  item.kind = kind;
  item.style = style;
  item.sendCommand = sendCommand;
  item.command = std::move(command);
  // Only nullopt selects the default colour; an explicit 0 is stored as 0.
  item.textColor = textColor.value_or(menu_item::kDefaultTextColor);
  item.textEffect = textEffect;
  item.effectColor = effectColor;
  item.highlightColor = highlightColor;
  items.push_back(std::move(item));
}

bool Ex_MenuModel::RemoveItem(int index) {
  if (!IsValidIndex(index)) return false;
  // Index 1 erases items[0]. Later items shift down, so each of their indexes drops by one.
  items.erase(items.begin() + (index - 1));
  return true;
}

void Ex_MenuModel::Clear() { items.clear(); }

// The valid range is 1 to the item count, so an empty model rejects every index.
bool Ex_MenuModel::IsValidIndex(int index) const { return index >= 1 && index <= ItemCount(); }

const MenuItem* Ex_MenuModel::Item(int index) const {
  return IsValidIndex(index) ? &items[static_cast<size_t>(index - 1)] : nullptr;
}

MenuItem* Ex_MenuModel::MutableItem(int index) {
  return IsValidIndex(index) ? &items[static_cast<size_t>(index - 1)] : nullptr;
}

int Ex_MenuModel::ItemKind(int index, std::optional<int> value) {
  MenuItem* item = MutableItem(index);
  if (!item) return 0;
  if (value) item->kind = *value;
  return item->kind;
}

std::string Ex_MenuModel::ItemText(int index, std::optional<std::string> text) {
  std::optional<std::wstring> wide;
  // The narrow text is widened before it is stored, and the stored wide text is narrowed for the
  // return value.
  if (text) wide = ToWide(*text);
  return ToNarrow(ItemTextW(index, std::move(wide)));
}

std::wstring Ex_MenuModel::ItemTextW(int index, std::optional<std::wstring> text) {
  MenuItem* item = MutableItem(index);
  if (!item) return {};
  if (text) item->text = std::move(*text);
  return item->text;
}

std::vector<std::uint8_t> Ex_MenuModel::ItemImage(int index, std::optional<std::vector<std::uint8_t>> image) {
  MenuItem* item = MutableItem(index);
  if (!item) return {};
  if (image) item->image = std::move(*image);
  // Returns the stored bytes by value, so the caller gets its own vector.
  return item->image;
}

void Ex_MenuModel::SetHighlightColor(ArgbColor color) {
  highlightColor = color;
  // A colour of 0 is only stored, and the items are left unchanged.
  if (color == 0) return;
  for (MenuItem& item : items) {
    // Only items still at 0 take the colour. After setting A and then B, items filled with A keep
    // A.
    if (item.highlightColor == 0) item.highlightColor = color;
  }
}

void Ex_MenuModel::SetWidth(int newWidth) { width = newWidth; }

int Ex_MenuModel::SetShowHandler(MenuShowHandler handler) {
  showHandler = std::move(handler);
  // Returns 1 for every handler, including an empty one.
  return 1;
}

int Ex_MenuModel::SetBackgroundPainter(MenuBackgroundPainter painter) {
  backgroundPainter = std::move(painter);
  return 1;
}
