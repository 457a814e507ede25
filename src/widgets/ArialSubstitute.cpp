/*
 * Makes JUCE's default look and feel draw "Arial" with the substitute face when Arial itself is
 * missing and the substitute is installed. The constructor installs that look and feel as the
 * default and drops cached faces. The destructor removes it again only while it is still the
 * default.
 */
#include "ArialSubstitute.h"

namespace
{
const juce::String arialFamily { "Arial" };
const juce::String substituteFamily { "Liberation Sans" };

bool isInstalled (const juce::String& family)
{
    // Built once on the first call; a family installed after that is not seen. The match ignores
    // case.
    static const juce::StringArray installed = juce::Font::findAllTypefaceNames();
    return installed.contains (family, true);
}
} // namespace

class ArialSubstitute::LookAndFeelWithSubstitute final : public juce::LookAndFeel_V4
{
public:
    juce::Typeface::Ptr getTypefaceForFont (const juce::Font& font) override
    {
        if (font.getTypefaceName() == arialFamily && ! isInstalled (arialFamily) && isInstalled (substituteFamily))
        {
            juce::Font substitute (font);
            substitute.setTypefaceName (substituteFamily);
            return juce::Font::getDefaultTypefaceForFont (substitute);
        }

        return juce::LookAndFeel_V4::getTypefaceForFont (font);
    }
};

ArialSubstitute::ArialSubstitute() : lookAndFeel (std::make_unique<LookAndFeelWithSubstitute>())
{
    juce::LookAndFeel::setDefaultLookAndFeel (lookAndFeel.get());
    // Faces resolved before the substitute was in place must not stay cached.
    juce::Typeface::clearTypefaceCache();
}

ArialSubstitute::~ArialSubstitute()
{
    // Checked first, so a default look and feel set by someone else later is not removed.
    if (&juce::LookAndFeel::getDefaultLookAndFeel() == lookAndFeel.get())
        juce::LookAndFeel::setDefaultLookAndFeel (nullptr);
}
