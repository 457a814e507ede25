/*
 * Holds Lib_Manager_Comp in a window without a title bar, links the content back to the window so
 * it can rename and move it, and dismisses the window's open prompts when the window is destroyed.
 */
#include "Lib_Manager_Win.h"

#include "Lib_Manager_Comp.h"
#include "model/Prompts.h"

Lib_Manager_Win::Lib_Manager_Win (KervexAudioProcessor& processor)
    : juce::DocumentWindow ({}, juce::Colour (0xFF000000), 0, true)
{
    setTitleBarHeight (0);

    auto* comp = new Lib_Manager_Comp (processor);
    setContentOwned (comp, true);
    comp->window = this;
    setName (comp->title());
}

Lib_Manager_Win::~Lib_Manager_Win()
{
    // The pages' menus, choosers and questions close with the window; their answers are dropped.
    Prompts::current().dismissPromptsOf (*this);
}

Lib_Manager_Comp& Lib_Manager_Win::content() const
{
    return *static_cast<Lib_Manager_Comp*> (getContentComponent());
}

void Lib_Manager_Win::bringUp()
{
    // Turning always-on-top off and then on again reasserts it on every request to open the
    // window.
    setAlwaysOnTop (false);
    setAlwaysOnTop (true);
    setVisible (true);
}
