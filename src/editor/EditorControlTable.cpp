/*
 * Holds the fixed description of every program-editor control as one constexpr array of rows, and
 * configures QorCont widgets from it. A row's array position is both its control number and the
 * record position the control edits, so rows must keep their order even where neighbours sit far
 * apart on screen. A caller either asks configure for a control by number, which looks up the row
 * itself, or reads rows() and passes a row of its own choosing to the three-argument configure.
 * Nothing in the table changes at run time.
 */
#include "EditorControlTable.h"

#include "widgets/QorCont.h"
#include "widgets/WidgetEventCode.h"

namespace EditorControlTable
{
namespace
{
// caption, x, y, width, height, minimum, maximum, type, format, list width, section
constexpr std::array<Row, numControls> table { {
    { "Osc 1 Freq", 20, 49, 65, 64, 0, 120, ControlType::knob, 777, 0, 0 }, // 0
    { "Fine", 85, 49, 65, 64, 0, 100, ControlType::knob, 888, 0, 0 }, // 1
    { "Shape/PW", 150, 49, 65, 64, 0, 103, ControlType::knob, 2, 0, 0 }, // 2
    { "Glide", 215, 49, 65, 64, 0, 127, ControlType::knob, 222, 0, 0 }, // 3
    { "Keyboard", 336, 78, 54, 30, 0, 1, ControlType::switchButton, 333, 0, 0 }, // 4
    { "Sub Osc 1", 450, 49, 65, 64, 0, 127, ControlType::knob, 222, 0, 0 }, // 5
    { "Osc 2 Freq", 20, 113, 65, 64, 0, 120, ControlType::knob, 777, 0, 0 }, // 6
    { "Fine", 85, 113, 65, 64, 0, 100, ControlType::knob, 888, 0, 0 }, // 7
    { "Shape/PW", 150, 113, 65, 64, 0, 103, ControlType::knob, 2, 0, 0 }, // 8
    { "Glide", 215, 113, 65, 64, 0, 127, ControlType::knob, 222, 0, 0 }, // 9
    { "Keyboard", 336, 142, 54, 30, 0, 1, ControlType::switchButton, 333, 0, 0 }, // 10
    { "Sub Osc 2", 450, 113, 65, 64, 0, 127, ControlType::knob, 222, 0, 0 }, // 11
    { "Sync 2->1", 130, 30, 110, 20, 0, 1, ControlType::check, 333, 0, 0 }, // 12
    { "Glide Mode", 382, 32, 80, 32, 0, 3, ControlType::list, 11, 110, 0 }, // 13
    { "Osc Slop", 387, 113, 65, 64, 0, 5, ControlType::knob, 222, 0, 0 }, // 14
    { "Pitch Bend Range", 1023, 140, 100, 32, 0, 12, ControlType::list, 93, 110, 8 }, // 15
    { "Mix", 280, 49, 56, 64, 0, 127, ControlType::knob, 222, 0, 0 }, // 16
    { "Noise", 280, 113, 56, 64, 0, 127, ControlType::knob, 222, 0, 0 }, // 17
    { "Fbk Vol", 515, 49, 60, 64, 0, 127, ControlType::knob, 222, 0, 0 }, // 18
    { "Fbk Gain", 515, 113, 60, 64, 0, 127, ControlType::knob, 222, 0, 0 }, // 19
    { "Frequency", 20, 209, 65, 64, 0, 164, ControlType::knob, 222, 0, 1 }, // 20
    { "Resonance", 85, 209, 65, 64, 0, 127, ControlType::knob, 222, 0, 1 }, // 21
    { "Key Amount", 280, 209, 65, 64, 0, 127, ControlType::knob, 222, 0, 1 }, // 22
    { "Audio Mod", 501, 273, 65, 64, 0, 127, ControlType::knob, 222, 0, 1 }, // 23
    { "4 Pole", 15, 282, 65, 45, 0, 1, ControlType::switchButton, 333, 0, 1 }, // 24
    { "Env Amount", 150, 209, 65, 64, 0, 254, ControlType::knob, 555, 0, 1 }, // 25
    { "Velocity", 215, 209, 65, 64, 0, 127, ControlType::knob, 222, 0, 1 }, // 26
    { "Delay", 85, 273, 65, 64, 0, 127, ControlType::knob, 222, 0, 1 }, // 27
    { "Attack", 150, 273, 65, 64, 0, 127, ControlType::knob, 222, 0, 1 }, // 28
    { "Decay", 215, 273, 65, 64, 0, 127, ControlType::knob, 222, 0, 1 }, // 29
    { "Sustain", 280, 273, 65, 64, 0, 127, ControlType::knob, 222, 0, 1 }, // 30
    { "Release", 343, 273, 65, 64, 0, 127, ControlType::knob, 222, 0, 1 }, // 31
    { "VCA Level", 20, 372, 65, 64, 0, 127, ControlType::knob, 222, 0, 2 }, // 32
    { "Env Amount", 85, 372, 65, 64, 0, 127, ControlType::knob, 222, 0, 2 }, // 33
    { "Velocity", 150, 372, 65, 64, 0, 127, ControlType::knob, 222, 0, 2 }, // 34
    { "Delay", 20, 436, 65, 64, 0, 127, ControlType::knob, 222, 0, 2 }, // 35
    { "Attack", 85, 436, 65, 64, 0, 127, ControlType::knob, 222, 0, 2 }, // 36
    { "Decay", 150, 436, 65, 64, 0, 127, ControlType::knob, 222, 0, 2 }, // 37
    { "Sustain", 215, 436, 65, 64, 0, 127, ControlType::knob, 222, 0, 2 }, // 38
    { "Release", 280, 436, 65, 64, 0, 127, ControlType::knob, 222, 0, 2 }, // 39
    { "Pan Spread", 501, 436, 65, 64, 0, 127, ControlType::knob, 222, 0, 2 }, // 40
    { "Volume", 438, 436, 65, 64, 0, 127, ControlType::knob, 222, 0, 2 }, // 41
    { "Frequency", 594, 535, 65, 64, 0, 166, ControlType::knob, 37, 0, 7 }, // 42
    { "Shape", 596, 597, 115, 32, 0, 4, ControlType::list, 38, 120, 7 }, // 43
    { "Amount", 659, 535, 65, 64, 0, 127, ControlType::knob, 222, 0, 7 }, // 44
    { "Destination", 596, 631, 115, 32, 0, 47, ControlType::list, 40, 120, 7 }, // 45
    { "Sync", 638, 518, 66, 18, 0, 1, ControlType::check, 333, 0, 7 }, // 46
    { "Frequency", 732, 535, 65, 64, 0, 166, ControlType::knob, 37, 0, 7 }, // 47
    { "Shape", 734, 597, 115, 32, 0, 4, ControlType::list, 38, 120, 7 }, // 48
    { "Amount", 797, 535, 65, 64, 0, 127, ControlType::knob, 222, 0, 7 }, // 49
    { "Destination", 734, 631, 115, 32, 0, 47, ControlType::list, 40, 120, 7 }, // 50
    { "Sync", 775, 518, 65, 18, 0, 1, ControlType::check, 333, 0, 7 }, // 51
    { "Frequency", 870, 535, 65, 64, 0, 166, ControlType::knob, 37, 0, 7 }, // 52
    { "Shape", 872, 597, 115, 32, 0, 4, ControlType::list, 38, 120, 7 }, // 53
    { "Amount", 935, 535, 65, 64, 0, 127, ControlType::knob, 222, 0, 7 }, // 54
    { "Destination", 872, 631, 115, 32, 0, 47, ControlType::list, 40, 120, 7 }, // 55
    { "Sync", 913, 518, 65, 18, 0, 1, ControlType::check, 333, 0, 7 }, // 56
    { "Frequency", 1008, 535, 65, 64, 0, 166, ControlType::knob, 37, 0, 7 }, // 57
    { "Shape", 1010, 597, 115, 32, 0, 4, ControlType::list, 38, 120, 7 }, // 58
    { "Amount", 1075, 535, 60, 64, 0, 127, ControlType::knob, 222, 0, 7 }, // 59
    { "Destination", 1010, 631, 115, 32, 0, 47, ControlType::list, 40, 120, 7 }, // 60
    { "Sync", 1052, 518, 65, 18, 0, 1, ControlType::check, 333, 0, 7 }, // 61
    { "Destination", 30, 548, 110, 32, 0, 47, ControlType::list, 40, 120, 3 }, // 62
    { "Amount", 150, 535, 65, 64, 0, 254, ControlType::knob, 555, 0, 3 }, // 63
    { "Velocity", 215, 535, 65, 64, 0, 127, ControlType::knob, 222, 0, 3 }, // 64
    { "Delay", 280, 535, 65, 64, 0, 127, ControlType::knob, 222, 0, 3 }, // 65
    { "Attack", 85, 599, 65, 64, 0, 127, ControlType::knob, 222, 0, 3 }, // 66
    { "Decay", 150, 599, 65, 64, 0, 127, ControlType::knob, 222, 0, 3 }, // 67
    { "Sustain", 215, 599, 65, 64, 0, 127, ControlType::knob, 222, 0, 3 }, // 68
    { "Release", 280, 599, 65, 64, 0, 127, ControlType::knob, 222, 0, 3 }, // 69
    { "Repeat Mode ", 15, 605, 72, 45, 0, 1, ControlType::switchButton, 333, 120, 3 }, // 70
    { "Mod Source", 600, 209, 110, 32, 0, 22, ControlType::list, 65, 118, 4 }, // 71
    { "Amount", 722, 209, 60, 64, 0, 254, ControlType::knob, 555, 0, 4 }, // 72
    { "Mod Dest", 600, 241, 110, 32, 0, 47, ControlType::list, 40, 118, 4 }, // 73
    { "Mod Source", 600, 284, 110, 32, 0, 22, ControlType::list, 65, 118, 4 }, // 74
    { "Amount", 722, 284, 60, 64, 0, 254, ControlType::knob, 555, 0, 4 }, // 75
    { "Mod Dest", 600, 316, 110, 32, 0, 47, ControlType::list, 40, 118, 4 }, // 76
    { "Mod Source", 600, 358, 110, 32, 0, 22, ControlType::list, 65, 118, 4 }, // 77
    { "Amount", 722, 358, 60, 64, 0, 254, ControlType::knob, 555, 0, 4 }, // 78
    { "Mod Dest", 600, 390, 110, 32, 0, 47, ControlType::list, 40, 118, 4 }, // 79
    { "Mod Source", 600, 432, 110, 32, 0, 22, ControlType::list, 65, 118, 4 }, // 80
    { "Amount", 722, 432, 60, 64, 0, 254, ControlType::knob, 555, 0, 4 }, // 81
    { "Mod Dest", 600, 464, 110, 32, 0, 47, ControlType::list, 40, 118, 4 }, // 82
    { "Amount", 931, 195, 60, 62, 0, 254, ControlType::knob, 555, 0, 5 }, // 83
    { "Mod Wheel Destination", 810, 216, 110, 32, 0, 47, ControlType::list, 40, 118, 5 }, // 84
    { "Amount", 931, 256, 60, 62, 0, 254, ControlType::knob, 555, 0, 5 }, // 85
    { "Pressure Destination", 810, 278, 110, 32, 0, 47, ControlType::list, 40, 118, 5 }, // 86
    { "Amount", 931, 317, 60, 62, 0, 254, ControlType::knob, 555, 0, 5 }, // 87
    { "Breath Destination", 810, 339, 110, 32, 0, 47, ControlType::list, 40, 118, 5 }, // 88
    { "Amount", 931, 378, 60, 62, 0, 254, ControlType::knob, 555, 0, 5 }, // 89
    { "Velocity Destination", 810, 400, 110, 32, 0, 47, ControlType::list, 40, 118, 5 }, // 90
    { "Amount", 931, 439, 60, 62, 0, 254, ControlType::knob, 555, 0, 5 }, // 91
    { "Foot Destination", 810, 461, 110, 32, 0, 47, ControlType::list, 40, 118, 5 }, // 92
    { "Mode", 1020, 425, 105, 32, 0, 4, ControlType::list, 95, 105, 6 }, // 93
    { "Assign", 1020, 461, 105, 32, 0, 5, ControlType::list, 96, 105, 6 }, // 94
    { "", 1020, 404, 107, 16, 0, 1, ControlType::check, 333, 118, 6 }, // 95
    { "", 1084, 218, 45, 32, 0, 127, ControlType::list, 111, 45, 9 }, // 96
    { "Note Vel", 1019, 212, 65, 60, 0, 127, ControlType::knob, 222, 50, 9 }, // 97
    { "Play Sw Mode", 1024, 276, 95, 32, 0, 1, ControlType::list, 113, 95, 9 }, // 98
    { "S/P", 816, 122, 50, 32, 0, 120, ControlType::list, 777, 110, 10 }, // 99
    { "Stack A/B", 740, 122, 66, 32, 0, 2, ControlType::list, 119, 120, 10 }, // 100
    { "Tempo", 1040, 34, 65, 64, 30, 250, ControlType::knob, 444, 0, 8 }, // 101
    { "Clock Divide", 904, 99, 102, 32, 0, 12, ControlType::list, 92, 102, 8 }, // 102
    { "Arpeggiator", 921, 140, 85, 32, 0, 14, ControlType::list, 97, 85, 8 }, // 103
    { "", 890, 141, 28, 16, 0, 1, ControlType::check, 333, 120, 8 }, // 104
    { "Sequencer Trigger", 1023, 99, 100, 32, 0, 5, ControlType::list, 94, 110, 8 }, // 105
    { "Sequencer", 890, 76, 110, 18, 0, 1, ControlType::check, 333, 110, 8 }, // 106
    { "Sequence 1 Dest", -1160, 38, 110, 32, 0, 47, ControlType::list, 40, 110, noSection }, // 107
    { "Sequence 2 Dest", -1160, 73, 110, 32, 0, 48, ControlType::list, 40108, 110, noSection }, // 108
    { "Sequence 3 Dest", -1160, 103, 110, 32, 0, 47, ControlType::list, 40, 110, noSection }, // 109
    { "Sequence 4 Dest", -1160, 144, 110, 32, 0, 48, ControlType::list, 40110, 110, noSection }, // 110
    { "Knob 1", 1017, 209, 115, 32, 0, 200, ControlType::list, 105, 115, 9 }, // 111
    { "Knob 2", 1017, 243, 115, 32, 0, 200, ControlType::list, 105, 115, 9 }, // 112
    { "Knob 3", 1017, 275, 115, 32, 0, 200, ControlType::list, 105, 115, 9 }, // 113
    { "Knob 4", 1017, 305, 115, 32, 0, 200, ControlType::list, 105, 115, 9 }, // 114
    { "Wav1 Reset", 336, 48, 54, 30, 0, 1, ControlType::switchButton, 333, 0, 0 }, // 115
    { "Wav2 Reset", 336, 112, 54, 30, 0, 1, ControlType::switchButton, 333, 0, 0 }, // 116
} };
} // namespace

// Returns the table itself with static storage, so the reference stays valid for the life of the
// program. Captions repeat across sections (Frequency, Amount, Attack and others occur several
// times), so a control is identified by its array position, never by caption. Sections in use run
// from 0 to 10: section 10 holds only rows 99 and 100, and section 9 holds rows 96 to 98 together
// with the knob assignment lists 111 to 114.
const std::array<Row, numControls>& rows() noexcept
{
    return table;
}

// Looks up the row for a control number and configures the control from it. Row 101 has the one
// range not starting at 0, so control 101 gets 30 to 250, while control 0, for example, gets 0 to
// 120.
void configure (QorCont& control, int index)
{
    // An index below 0, or of 117 and above, leaves the control exactly as it was and reports no
    // error. Because this check comes first, the cast to std::size_t below only ever sees 0 to
    // 116.
    if (index < 0 || index >= numControls)
        return;

    // Delegates to the three-argument overload with the table's own row, so both overloads
    // configure through one path.
    configure (control, index, table[(std::size_t) index]);
}

void configure (QorCont& control, int index, const Row& row)
{
    // Every field except section is forwarded, in the order QorCont::configure takes them. y is
    // passed as the caption line, so for row 0 (y 49) the control's top edge lies at 33.
    control.configure (index, row.caption, row.x, row.y, row.width, row.height, row.minimum, row.maximum, row.type,
                       row.formatId, row.listWidth);
}
} // namespace EditorControlTable
