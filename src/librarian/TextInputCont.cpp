/*
 * Asks for a name, optionally with a category, or asks a question with up to three answers, and
 * reports the press of OK, NO or Cancel to every `textmsgListener` with the request and extra
 * codes. `setup` stores the title, the editor's text, the codes and the category, and shows only
 * the buttons with captions. It must end in a layout, because `resized` reads which buttons are
 * visible and whether the category box is shown. `paint` and `mouseDown` use the same centred box
 * from `shownCategoryBox`, so what is drawn and what can be pressed always match.
 */
#include "TextInputCont.h"

#include "LibrarianConstants.h"
#include "model/ParameterVocabulary.h"
#include "model/PopupMenus.h"
#include "widgets/ArialSubstitute.h"

using namespace kervex::librarian;

namespace
{
constexpr int nameBoxInitialWidth = 600;
constexpr int nameBoxInitialHeight = 400;
constexpr float nameBoxEditorFontHeight = 16.0f;
constexpr float nameBoxTitleFontHeight = 24.0f;

// Layout in overlay pixels.
constexpr int nameBoxEditorWidth = 280;
constexpr int nameBoxEditorY = 64;
constexpr int nameBoxEditorHeight = 24;
// The editor ends at 64 + 24 = 88, so the category box runs from 94 to 124. Its buttons then move
// from 116 down to 136, which leaves 12 pixels below the box.
constexpr int categoryBoxY = 94;
constexpr int categoryBoxWidth = 280;
constexpr int buttonsYBelowCategory = 136;
constexpr int nameBoxButtonsY = 116;
constexpr int nameBoxTitleX = 20;
constexpr int nameBoxTitleY = 24;
constexpr int nameBoxTitleHeight = 30;
constexpr int nameBoxButtonWidth = 100;
constexpr int nameBoxButtonHeight = 34;
// Each button starts 120 pixels after the one before, so three buttons span 2 × 120 + 100 = 340
// pixels and two span 120 + 100 = 220.
constexpr int nameBoxButtonStep = 120;
/** The row of three buttons and of two, each centred. */
constexpr int nameBoxThreeButtonsWidth = 340;
constexpr int nameBoxTwoButtonsWidth = 220;

const juce::Colour categoryBoxColour { 0xff272527 };
const juce::Colour categoryTextColour { 0xfff2f0f0 };

/** The category menu's item ids are the category plus one, since id 0 means dismissed. */
constexpr int categoryItemIdOffset = 1;
} // namespace

TextInputCont::TextInputCont()
    : textEditor (std::make_unique<juce::TextEditor>()),
      okButton (std::make_unique<LibBut> ("OK", okButtonId)),
      cancelButton (std::make_unique<LibBut> ("Cancel", cancelButtonId)),
      noButton (std::make_unique<LibBut> ("NO", noButtonId)),
      titleLabel (std::make_unique<juce::Label>())
{
    textEditor->setMultiLine (false);
    textEditor->setFont (juce::Font (nameBoxEditorFontHeight));
    addAndMakeVisible (*textEditor);

    // The three buttons are added hidden and only OK is shown. `setup` later decides from the
    // captions which ones appear.
    for (auto* button : { okButton.get(), cancelButton.get(), noButton.get() })
    {
        button->addListener (this);
        addChildComponent (*button);
    }
    okButton->setVisible (true);

    titleLabel->setFont (juce::Font (nameBoxTitleFontHeight));
    titleLabel->setJustificationType (juce::Justification::centred);
    titleLabel->setColour (juce::Label::textColourId, juce::Colours::white);
    titleLabel->setColour (juce::Label::backgroundColourId, juce::Colours::transparentBlack);
    titleLabel->setEditable (false);
    addAndMakeVisible (*titleLabel);

    setSize (nameBoxInitialWidth, nameBoxInitialHeight);
}

TextInputCont::~TextInputCont() = default;

void TextInputCont::addListener (textmsgListener* listener)
{
    const juce::ScopedLock guard (listenerLock);
    listeners.addIfNotAlreadyThere (listener);
}

template <typename Call>
void TextInputCont::callListeners (Call call)
{
    for (int i = listeners.size(); --i >= 0;)
        call (*listeners.getUnchecked (i));
}

void TextInputCont::setup (const juce::String& titleText, const juce::String& text,
                           const juce::String& cancelCaption, const juce::String& okCaption,
                           const juce::String& noCaption, int category, int request, int extra)
{
    titleLabel->setText (titleText, juce::dontSendNotification);
    textEditor->setText (text, false);

    requestCode = request;
    extraCode = extra;
    categoryIndex = category;

    // A negative category hides the box, but `categoryIndex` still keeps the negative value.
    categoryBoxShown = category >= 0;
    if (categoryBoxShown)
        categoryText = categoryName (category, kTextOutsideList);

    const std::pair<LibBut*, const juce::String*> captions[] {
        { cancelButton.get(), &cancelCaption }, { okButton.get(), &okCaption }, { noButton.get(), &noCaption }
    };

    for (const auto& [button, captionText] : captions)
    {
        // An empty caption hides its button and leaves the old caption in place, so a later
        // non-empty caption is needed to change it.
        if (captionText->isNotEmpty())
            button->caption = *captionText;
        button->setVisible (captionText->isNotEmpty());
    }

    // The layout must run after the visibility changes above. For example, showing NO switches
    // from the two-button row to the three-button row, and showing the category box moves the
    // buttons down to y 136.
    resized();
}

juce::Rectangle<int> TextInputCont::shownCategoryBox() const
{
    // Only x is computed here. At width 600, after a layout has set the width to 280, the box
    // starts at (600 − 280) / 2 = 160.
    return categoryBox.withX ((getWidth() - categoryBox.getWidth()) / 2);
}

void TextInputCont::resized()
{
    const int w = getWidth();
    textEditor->setBounds ((w - nameBoxEditorWidth) / 2, nameBoxEditorY, nameBoxEditorWidth, nameBoxEditorHeight);

    int y = nameBoxButtonsY;
    if (categoryBoxShown)
    {
        // The box's y and width are set only while it is shown. Hiding it leaves the old values,
        // which nothing draws.
        categoryBox.setY (categoryBoxY);
        categoryBox.setWidth (categoryBoxWidth);
        y = buttonsYBelowCategory;
    }

    titleLabel->setBounds (nameBoxTitleX, nameBoxTitleY, w - 2 * nameBoxTitleX, nameBoxTitleHeight);

    // A visible NO button selects the row OK, NO, Cancel. At width 600, x = (600 − 340) / 2 = 130,
    // giving OK at 130, NO at 250 and Cancel at 370. Without NO, x = 190, giving OK at 190 and
    // Cancel at 310.
    if (noButton->isVisible())
    {
        const int x = (w - nameBoxThreeButtonsWidth) / 2;
        okButton->setBounds (x, y, nameBoxButtonWidth, nameBoxButtonHeight);
        noButton->setBounds (x + nameBoxButtonStep, y, nameBoxButtonWidth, nameBoxButtonHeight);
        cancelButton->setBounds (x + 2 * nameBoxButtonStep, y, nameBoxButtonWidth, nameBoxButtonHeight);
    }
    else
    {
        const int x = (w - nameBoxTwoButtonsWidth) / 2;
        okButton->setBounds (x, y, nameBoxButtonWidth, nameBoxButtonHeight);
        cancelButton->setBounds (x + nameBoxButtonStep, y, nameBoxButtonWidth, nameBoxButtonHeight);
    }

    // A caption that `setup` changed is redrawn even when the button's bounds stay the same.
    for (auto* button : { okButton.get(), noButton.get(), cancelButton.get() })
        button->repaint();
}

void TextInputCont::paint (juce::Graphics& g)
{
    g.fillAll (backgroundColour);

    if (! categoryBoxShown)
        return;

    const auto box = shownCategoryBox();
    g.setColour (categoryBoxColour);
    g.fillRect (box);
    g.setColour (categoryTextColour);
    g.setFont (arialFont (categoryTextHeight));
    g.drawText (categoryText, box, juce::Justification::centred, true);
}

void TextInputCont::mouseDown (const juce::MouseEvent& e)
{
    if (! categoryBoxShown)
        return;

    // Strictly inside: a press on the box's edge does nothing.
    const auto box = shownCategoryBox();
    if (e.x <= box.getX() || e.x >= box.getRight() || e.y <= box.getY() || e.y >= box.getBottom())
        return;

    juce::PopupMenu menu;
    // Menu ids run from 1 upwards, one for each entry of `kCategoryNames`, in the order of that
    // list.
    for (int c = 0; c < (int) kCategoryNames.size(); ++c)
        menu.addItem (c + categoryItemIdOffset, kCategoryNames[(size_t) c]);

    // The menu opens at the text editor, not at the pressed box.
    showPopupMenu (menu, juce::PopupMenu::Options().withTargetComponent (textEditor.get()), *this, [this] (int chosen)
    {
        // An id of 0 (a dismissed menu) changes nothing. Id 4, for example, sets category 3 and
        // its name.
        if (chosen < categoryItemIdOffset)
            return;

        categoryIndex = chosen - categoryItemIdOffset;
        categoryText = categoryName (categoryIndex, kTextOutsideList);
        // Only the box is repainted, clipped to the overlay's bounds.
        repaint (shownCategoryBox().getIntersection (getLocalBounds()));
    });
}

void TextInputCont::libButClicked (LibBut&, int id)
{
    // The codes are copied before the walk, so every listener gets the same pair even if one of
    // them calls `setup` again.
    const int request = requestCode;
    const int extra = extraCode;

    if (id == okButtonId)
        callListeners ([=] (textmsgListener& l) { l.textMsgOk (request, extra); });
    else if (id == noButtonId)
        callListeners ([=] (textmsgListener& l) { l.textMsgNo (request, extra); });
    else if (id == cancelButtonId)
        callListeners ([=] (textmsgListener& l) { l.textMsgCancel (request, extra); });
}
