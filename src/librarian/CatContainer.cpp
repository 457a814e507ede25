/*
 * Builds the whole category grid in the constructor and afterwards only relays clicks. For each of
 * the categoryGridButtons indices it makes a count label and a button that reports to the grid
 * itself, and places all but the hidden one on a four-column lattice. A button's change message
 * comes back through changeListenerCallback, which turns the sender into its index and passes that
 * index to every registered CatListener, the last added first.
 */
#include "CatContainer.h"

#include "LibrarianConstants.h"
#include "model/ParameterVocabulary.h"
#include "widgets/WidgetArt.h"

using namespace kervex::librarian;

namespace
{
constexpr int gridWidth = 440;
constexpr int gridHeight = 380;
constexpr int columns = 4;
constexpr int columnStep = 110;
constexpr int rowStep = 46;
constexpr int cellWidth = 100;
constexpr int cellHeight = 18;
/** Count labels stand right under their button. */
constexpr int labelOffset = 18;

constexpr float buttonTextHeight = 12.0f;
constexpr float labelTextHeight = 12.0f;
const juce::Colour labelBackground { 0xff373535 };

constexpr const char* notAssignedCaption = "-----";
constexpr const char* allCaption = "ALL";
} // namespace

CatContainer::CatContainer()
{
    // The face image is loaded once and assigned to each shown button.
    const auto face = loadWidgetArt (ArtCatalogue::categoryButton);

    for (int i = 0; i < categoryGridButtons; ++i)
    {
        auto* label = countLabels.add (new SimpleLabel());
        label->backgroundColour = labelBackground;
        label->textColour = juce::Colours::white;
        label->fontHeight = labelTextHeight;
        label->fontStyle = juce::Font::plain;
        label->justification = juce::Justification::centred;
        label->setSize (cellWidth, cellHeight);
        addChildComponent (label);

        // Index 0 and the all-categories index replace the vocabulary's name with fixed captions.
        auto caption = categoryName (i, kTextOutsideList);
        if (i == 0)
            caption = notAssignedCaption;
        else if (i == allCategoriesButton)
            caption = allCaption;

        auto* button = buttons.add (new VykBut (caption, i));
        button->addChangeListener (this);
        addChildComponent (button);

        // The hidden button is still created, listened to and added, so each button's index in
        // `buttons` stays equal to its category. It keeps no face and no bounds, and stays
        // invisible, as does its label.
        if (i == hiddenCategoryButton)
            continue;

        button->image = face;
        button->imageRowHeight = cellHeight;
        button->fontHeight = buttonTextHeight;
        button->textColour = juce::Colours::black;
        button->pressedTextColour = juce::Colours::white;

        // Example: i = 6 gives column 2 and row 1, so the button sits at x = 220, y = 46 and its
        // label at y = 64.
        const int x = columnStep * (i % columns);
        const int y = rowStep * (i / columns);
        button->setBounds (x, y, cellWidth, cellHeight);
        label->setBounds (x, y + labelOffset, cellWidth, cellHeight);
        button->setVisible (true);
        label->setVisible (true);
    }

    // The grid is drawn from a cached image.
    setBufferedToImage (true);
    setSize (gridWidth, gridHeight);
}

CatContainer::~CatContainer() = default;

void CatContainer::addListener (CatListener* listener)
{
    const juce::ScopedLock guard (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

void CatContainer::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);
}

void CatContainer::changeListenerCallback (juce::ChangeBroadcaster* source)
{
    // A sender that is not one of the buttons gives -1 and is ignored. That includes one that is
    // not a VykBut at all, which casts to null.
    const int index = buttons.indexOf (dynamic_cast<VykBut*> (source));

    if (index < 0)
        return;

    for (int i = listeners.size(); --i >= 0;)
        listeners.getUnchecked (i)->categorySelected (index);
}
