/*
 * Routes edits of value controls to the host through the MIDI link. hostIndexOf turns a control's
 * record position into the host index for the shown layer, and each of the three post functions
 * feeds one queue. handleValueEvent chooses which post functions to call, and in what order, from
 * the control's event code.
 */
#include "ControlEdits.h"

#include "editor/EditorControlTable.h"
#include "engine/LayeredIndex.h"
#include "engine/MidiCntrState.h"
#include "model/ModelConstants.h"
#include "widgets/QorCont.h"
#include "widgets/WidgetEventCode.h"

namespace ControlEdits
{
int hostIndexOf (const MidiCntrState& link, int position)
{
    // With a layer offset L, position 20 maps to 20 + L, while positions 99 and 100 map to
    // themselves in every layer.
    const int layered = EditorControlTable::takesNoLayerOffset (position) ? position : position + link.layerOffset;
    return layeredToHostIndex (layered);
}

void postBegin (MidiCntrState& link, int hostIndex)
{
    link.gestureBeginQueue->postGestureBegin (hostIndex);
}

void postEnd (MidiCntrState& link, int hostIndex)
{
    link.gestureEndQueue->postGestureEnd (hostIndex);
}

void postValue (MidiCntrState& link, int hostIndex, int value)
{
    // Every parameter a control edits has a maximum of at least 1.
    const auto maximum = link.maxValues[hostIndex % kervex::model::numParameters];
    // The modulo gives each layer's copy of a parameter the same maximum; a value of 64 with a
    // maximum of 127 posts about 0.504.
    link.valueQueue->postValue (hostIndex, (float) value / (float) maximum);
}

bool handleValueEvent (MidiCntrState& link, QorCont& control, const ShowValue& show)
{
    const int index = hostIndexOf (link, control.paramIndex);

    // show runs before postValue so that control.value already holds the committed value when it
    // is read.
    const auto showAndPost = [&]
    {
        show (control, control.proposedValue);
        postValue (link, index, control.value);
    };

    switch (control.eventCode)
    {
        case WidgetEventCode::gestureBegin:
            postBegin (link, index);
            return true;

        case WidgetEventCode::gestureEnd:
            postEnd (link, index);
            return true;

        case WidgetEventCode::toggled:
            postBegin (link, index);
            showAndPost();
            return true;

        case WidgetEventCode::wheelStep:
            postBegin (link, index);
            showAndPost();
            postEnd (link, index);
            return true;

        case WidgetEventCode::openValueList:
        {
            // The choice arrives while the control exists; the link outlives every window.
            control.showValueMenu ([&link, &control, show, index] (int chosen)
            {
                if (chosen < 0)
                    return;

                control.proposedValue = chosen;
                postBegin (link, index);
                show (control, control.proposedValue);
                postValue (link, index, control.value);
                postEnd (link, index);
            });
            return true;
        }

        case WidgetEventCode::valueDragged:
            showAndPost();
            return true;

        default:
            return false;
    }
}
} // namespace ControlEdits
