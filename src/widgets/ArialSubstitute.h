#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The window's texts are laid out for "Arial". JUCE matches font family names exactly, so where no
// face of that name is installed (Linux), "Arial" would fall back to the default sans face and
// measure differently. While one of these exists, JUCE's default look and feel resolves "Arial"
// to a metric-compatible face ("Liberation Sans") when one is installed.
// Held through juce::SharedResourcePointer by every instance; message thread only.
class ArialSubstitute
{
public:
    ArialSubstitute();
    ~ArialSubstitute();

private:
    class LookAndFeelWithSubstitute;
    std::unique_ptr<LookAndFeelWithSubstitute> lookAndFeel;

    JUCE_DECLARE_NON_COPYABLE (ArialSubstitute)
};

/** The window's text face, "Arial", at a height and style. */
inline juce::Font arialFont (float height, int style = juce::Font::plain)
{
    return juce::Font ("Arial", height, style);
}
