#pragma once
// State-change transitions: a control whose transitionFrames and
// transitionInterval are both non-zero animates each repaint from its
// previous appearance (a snapshot) to the new one, one step per timer tick.
#include "ui/core/compose.h"

class Ex_Control;

// The end of a paint: pushes the new appearance to the screen at once, or
// starts the transition timer. Nothing happens unless `push` is set and
// the control is visible with redraw enabled.
void StartTransition(Ex_Control& control, bool push);

// Cuts a running transition short and shows its end state, so that the
// next snapshot starts from what the user saw last.
void ShowTransitionEndState(Ex_Control& control);

// The default drawing of one transition step (cross-fade or one of the four slides).
void TransitionStep(Ex_Control& control, const CompositionRecord& record);
