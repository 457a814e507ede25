#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

/** Holder of the factory Tetra Data image compiled into the program: the factory programs and
    combos in the Tetra Data layout, with a zero byte where the user file has "*". A component that
    is never shown; the factory loaders make one for the length of a call. */
class BankFolder : public juce::Component
{
public:
    BankFolder();
    ~BankFolder() override;

    void paint (juce::Graphics& g) override;
    void resized() override;

    /** A copy of the whole factory image (336,019 bytes); empty when the build carries none. */
    juce::MemoryBlock copyFactoryImage() const;

    /** The resource name of the factory image in the program's binary data. */
    static constexpr const char* factoryImageResource = "factory_tetra_data_bin";

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BankFolder)
};
