#pragma once

#include <functional>

class MidiCntrState;
class QorCont;

// How a value control's edit reaches the host, shared by the parameter editor, its enlarged view
// and the sequencer page: a gesture begin, a normalised value and a gesture end, posted into the
// MIDI link's three parameter-change queues for the host index of the edited parameter in the
// layer shown. Message thread only; the queues guard themselves.
namespace ControlEdits
{
/** The host index that an edit of record position `position` is posted for, in the layer shown
    (`MidiCntrState::layerOffset`). The split point and the key mode never take the layer offset. */
int hostIndexOf (const MidiCntrState& link, int position);

void postBegin (MidiCntrState& link, int hostIndex);
void postEnd (MidiCntrState& link, int hostIndex);
/** Posts `value` normalised by the maximum of the host index's parameter. */
void postValue (MidiCntrState& link, int hostIndex, int value);

/** Commits a value on a control: `show (control, value)` sets it with its text. */
using ShowValue = std::function<void (QorCont& control, int value)>;

/** Posts the edit that `control`'s event code asks for: gesture begin, gesture end, toggled (begin
    and value), wheel step (begin, value, end), value list (the menu, then begin, value and end
    unless it was dismissed) and value dragged (value). Each value is the control's proposed
    value, committed through `show` first. False for any other event code, which posts nothing. */
bool handleValueEvent (MidiCntrState& link, QorCont& control, const ShowValue& show);
} // namespace ControlEdits
