/*
 * Hands out the factory image from the program's binary data when the build carries assets; the
 * component itself only paints white.
 */
#include "model/BankFolder.h"

#if KERVEX_HAVE_ASSETS
 #include "KervexAssets.h"
#endif

BankFolder::BankFolder()
{
    setSize (600, 400);
}

BankFolder::~BankFolder() = default;

void BankFolder::paint (juce::Graphics& g)
{
    g.fillAll (juce::Colours::white);
}

void BankFolder::resized() {}

juce::MemoryBlock BankFolder::copyFactoryImage() const
{
   #if KERVEX_HAVE_ASSETS
    int size = 0;
    // A missing or empty resource falls through to the empty block.
    if (const auto* bytes = KervexAssets::getNamedResource (factoryImageResource, size); bytes != nullptr && size > 0)
        return juce::MemoryBlock (bytes, (size_t) size);
   #endif
    return {};
}
