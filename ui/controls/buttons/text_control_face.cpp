/*
 * Turns a visual state and a face role into an ARGB colour. FaceTableForState picks one of five
 * constant tables, and FaceColour reads the role's entry from it. Where an entry is a tint, the
 * window background replaces the entry's colour.
 */
#include "ui/controls/buttons/text_control_face.h"

namespace {

constexpr COLORREF kFaceGrey = 0xECECEC;

constexpr FaceEntry Own(COLORREF colour, int alpha) { return FaceEntry{colour, alpha, false}; }
// Tint entries carry no colour of their own; FaceColour puts the window background in its place.
constexpr FaceEntry Tint(int alpha) { return FaceEntry{0, alpha, true}; }

// Hot and focused keep the normal colours and change some alphas; pressed
// flips the gradient so that the face looks pushed in.
constexpr FaceTable kNormal{Own(kFaceGrey, 204), Tint(0),   Tint(102),
                            Own(kBlack, 80),     Own(kWhite, 51), Own(kBlack, 25)};
constexpr FaceTable kHot{Own(kFaceGrey, 204), Tint(21),  Tint(153),
                         Own(kBlack, 70),     Own(kWhite, 51), Own(kBlack, 30)};
constexpr FaceTable kPressed{Own(kFaceGrey, 204), Tint(153), Tint(21),
                             Own(kBlack, 70),     Own(kWhite, 51), Own(kBlack, 10)};
constexpr FaceTable kFocused{Own(kFaceGrey, 204), Tint(51),  Tint(153),
                             Own(kBlack, 80),     Own(kWhite, 61), Own(kBlack, 25)};
constexpr FaceTable kFaded{Own(kWhite, 51), Tint(51),  Tint(51),
                           Own(kBlack, 35), Own(kWhite, 30), Own(kBlack, 0)};

}  // namespace

const FaceTable& FaceTableForState(int state) {
  switch (state) {
    case text_state::kHot: return kHot;
    case text_state::kPressed: return kPressed;
    case text_state::kFocused: return kFocused;
    case text_state::kFaded: return kFaded;
    // kNormal and any unknown state, such as 7, share the normal table.
    default: return kNormal;
  }
}

ArgbColor FaceColour(int state, FaceRole role, COLORREF windowBackground) {
  // The role's enum value indexes the six-entry table directly, so the roles must stay 0 to 5.
  const FaceEntry& entry = FaceTableForState(state)[static_cast<size_t>(role)];
  return draw::MakeArgb(entry.fromWindowBackground ? windowBackground : entry.colour, entry.alpha);
}
