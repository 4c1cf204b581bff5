#pragma once

class QWidget;

// Dynamic properties that tell HabilitaControles what a widget stands for when its class
// alone does not (set them to true on the widget):
//   "torvaLookupCombo"  a combo box bound to a look-up (plain combo boxes are left alone)
//   "torvaRadioGroup"   a container that acts as one radio group control
//   "torvaNumericEdit"  a line edit that is a numeric edit control (enabled, not read-only)
namespace ControlKind {
inline constexpr char LookupComboProperty[] = "torvaLookupCombo";
inline constexpr char RadioGroupProperty[] = "torvaRadioGroup";
inline constexpr char NumericEditProperty[] = "torvaNumericEdit";
} // namespace ControlKind

// Locks or unlocks the input controls inside a container, depth first. Line edits become
// read-only (they stay enabled, so their text can still be selected and copied); other input
// controls, buttons, look-up combos and grids are enabled or disabled; labels, frames, group
// boxes, tab widgets and plain combo boxes are left as they are. The container itself never
// changes.
void HabilitaControles(QWidget *container, bool habilitar);
