#pragma once
// What a control's event table binds to an event code.
//
// A handler is called in one of two forms: (control, msg, wparam, lparam)
// for a control without a parent, and (parent, control, msg, wparam, lparam)
// for a child, so that a composite control can bind its own operations to
// its children. Any callable taking either form (or both, like a generic
// lambda) or no arguments at all can be bound; its result is ignored.
#include <windows.h>

#include <concepts>
#include <functional>
#include <type_traits>
#include <utility>

class Ex_Control;

class Ex_EventHandler {
 public:
  using WithoutParent = std::function<void(Ex_Control* control, UINT msg, WPARAM wparam, LPARAM lparam)>;
  using WithParent =
      std::function<void(Ex_Control* parent, Ex_Control* control, UINT msg, WPARAM wparam, LPARAM lparam)>;

  Ex_EventHandler() = default;

  template <typename Callable>
    requires(!std::same_as<std::remove_cvref_t<Callable>, Ex_EventHandler>)
  Ex_EventHandler(Callable callable) {  // NOLINT: implicit, so BindEvent takes plain callables
    constexpr bool takesParent = std::is_invocable_v<Callable&, Ex_Control*, Ex_Control*, UINT, WPARAM, LPARAM>;
    constexpr bool takesControl = std::is_invocable_v<Callable&, Ex_Control*, UINT, WPARAM, LPARAM>;
    static_assert(takesParent || takesControl || std::is_invocable_v<Callable&>,
                  "an event handler takes (control, msg, wparam, lparam), (parent, control, msg, wparam, lparam) or nothing");
    if constexpr (takesParent) withParent_ = callable;
    if constexpr (takesControl) withoutParent_ = callable;
    if constexpr (!takesParent && !takesControl) {
      withoutParent_ = [callable](Ex_Control*, UINT, WPARAM, LPARAM) mutable { callable(); };
    }
  }

  explicit operator bool() const { return withParent_ || withoutParent_; }

  // Calls the form that matches `parent`. A handler that only has the other
  // form still runs: a parent-less form simply does not see the parent, and
  // a parent form receives nullptr as the parent.
  void Invoke(Ex_Control* parent, Ex_Control* control, UINT msg, WPARAM wparam, LPARAM lparam) const {
    if (parent && withParent_) {
      withParent_(parent, control, msg, wparam, lparam);
    } else if (withoutParent_) {
      withoutParent_(control, msg, wparam, lparam);
    } else if (withParent_) {
      withParent_(parent, control, msg, wparam, lparam);
    }
  }

 private:
  WithParent withParent_;
  WithoutParent withoutParent_;
};
