// The text-entry overlay: its layouts for a name, a category and questions of two and three
// answers, its category menu through the scripted prompts, and the answers it reports.

#include "LibrarianTestSupport.h"
#include "librarian/TextInputCont.h"
#include "model/ParameterVocabulary.h"
#include "support/ScriptedPrompts.h"
#include "support/TestPictures.h"

#include <gtest/gtest.h>

#include <vector>

namespace
{
// Writes each answer the overlay gives into a vector that several listeners share, so one log
// shows the order in which the overlay calls them.
struct AnswerLog final : textmsgListener
{
    AnswerLog (const char* listenerName, std::vector<juce::String>& sharedLog) : name (listenerName), log (sharedLog) {}

    void textMsgOk (int request, int extra) override { add ("ok", request, extra); }
    void textMsgNo (int request, int extra) override { add ("no", request, extra); }
    void textMsgCancel (int request, int extra) override { add ("cancel", request, extra); }

    void add (const char* answer, int request, int extra)
    {
        // With request 7 and extra 9 this writes, for example, "page ok 7/9".
        log.push_back (name + " " + answer + " " + juce::String (request) + "/" + juce::String (extra));
    }

    juce::String name;
    // Held by reference, so the vector must outlive the listener; each test declares the vector
    // before the listeners that write into it.
    std::vector<juce::String>& log;
};

/** The overlay as a page uses it: made once, laid over a 600 x 400 page, then asked. */
struct Overlay
{
    // The expected places in the layout table come from this 600-pixel width. For example, two
    // 100-pixel buttons with a 20-pixel gap are centred at (600 - 220) / 2 = 190.
    Overlay() { overlay.setBounds (0, 0, 600, 400); }

    TextInputCont overlay;
};
} // namespace

TEST (TextInputCont, StartsWithOnlyOKShownAndNoCategory)
{
    // A freshly made overlay is already 600 x 400 and shows only OK. A categoryIndex of -1 means
    // it has no category.
    TextInputCont overlay;
    EXPECT_EQ (overlay.getWidth(), 600);
    EXPECT_EQ (overlay.getHeight(), 400);
    EXPECT_TRUE (overlay.okButton->isVisible());
    EXPECT_FALSE (overlay.cancelButton->isVisible());
    EXPECT_FALSE (overlay.noButton->isVisible());
    // NO, OK and Cancel carry the ids 1200, 1201 and 1202. These are the ids that libButClicked
    // takes as answers in a later test.
    EXPECT_EQ (overlay.okButton->buttonId, 1201);
    EXPECT_EQ (overlay.noButton->buttonId, 1200);
    EXPECT_EQ (overlay.cancelButton->buttonId, 1202);
    EXPECT_EQ (overlay.categoryIndex, -1);
    EXPECT_FALSE (overlay.categoryBoxShown);
}

TEST (TextInputCont, LayoutsForANameACategoryAndQuestions)
{
    // One row gives the captions and category passed to setup and the bounds each button should
    // then have. An empty rectangle means the button must be hidden.
    struct Row
    {
        const char* what;
        const char* cancel;
        const char* ok;
        const char* no;
        int category;
        juce::Rectangle<int> okBounds, noBounds, cancelBounds;   // empty: hidden
    };

    // With a category (the second row) the buttons sit 20 pixels lower, at y 136 instead of 116,
    // to leave room for the category box between the text editor and the buttons.
    const Row table[] {
        // Two buttons centred: OK at (600 - 220) / 2 = 190, Cancel 120 further.
        { "a name", "Cancel", "OK", "", -1, { 190, 116, 100, 34 }, {}, { 310, 116, 100, 34 } },
        { "a name with a category", "Cancel", "OK", "", 4, { 190, 136, 100, 34 }, {}, { 310, 136, 100, 34 } },
        // Three buttons: OK at (600 - 340) / 2 = 130, NO at 250, Cancel at 370.
        { "a question", "CANCEL", "YES", "NO", -1, { 130, 116, 100, 34 }, { 250, 116, 100, 34 }, { 370, 116, 100, 34 } },
        // A lone NO stands at the middle of the three places.
        { "a message", "", "", "OK", -1, {}, { 250, 116, 100, 34 }, {} },
    };

    for (const auto& row : table)
    {
        Overlay o;
        // The last two arguments are the request and extra codes that the overlay later reports to
        // its listeners.
        o.overlay.setup ("Title", "text", row.cancel, row.ok, row.no, row.category, 3, 4);

        // These point at the unique_ptr members, so each pair refers to the buttons of this
        // iteration's overlay.
        const std::pair<const std::unique_ptr<LibBut>*, juce::Rectangle<int>> expected[] {
            { &o.overlay.okButton, row.okBounds }, { &o.overlay.noButton, row.noBounds }, { &o.overlay.cancelButton, row.cancelBounds }
        };

        for (const auto& [button, bounds] : expected)
        {
            // A button is visible exactly when its expected bounds are not empty. Its bounds are
            // checked only when it is visible.
            EXPECT_EQ ((*button)->isVisible(), ! bounds.isEmpty()) << row.what << ": " << (*button)->caption;
            if (! bounds.isEmpty())
            {
                EXPECT_EQ ((*button)->getBounds(), bounds) << row.what << ": " << (*button)->caption;
            }
        }

        // The text editor and the title keep the same place whatever the buttons and category are.
        EXPECT_EQ (o.overlay.textEditor->getBounds(), juce::Rectangle<int> (160, 64, 280, 24)) << row.what;
        EXPECT_EQ (o.overlay.titleLabel->getBounds(), juce::Rectangle<int> (20, 24, 560, 30)) << row.what;
        EXPECT_EQ (o.overlay.titleLabel->getText(), "Title");
        EXPECT_EQ (o.overlay.textEditor->getText(), "text");
        EXPECT_EQ (o.overlay.categoryBoxShown, row.category >= 0) << row.what;
    }
}

TEST (TextInputCont, CaptionsFollowTheQuestionAndAnEmptyOneKeepsTheOld)
{
    Overlay o;
    // A three-answer question puts YES on the OK button and NO on the NO button.
    o.overlay.setup ("Delete?", "", "CANCEL", "YES", "NO", -1, 1, 0);
    EXPECT_EQ (o.overlay.okButton->caption, "YES");
    EXPECT_EQ (o.overlay.noButton->caption, "NO");
    EXPECT_EQ (o.overlay.cancelButton->caption, "CANCEL");

    // Empty Cancel and OK captions hide those buttons, and their old captions remain.
    o.overlay.setup ("Done", "", "", "", "OK", -1, 2, 0);
    EXPECT_EQ (o.overlay.okButton->caption, "YES") << "hidden, with its caption left as it was";
    EXPECT_FALSE (o.overlay.okButton->isVisible());
    EXPECT_EQ (o.overlay.noButton->caption, "OK");
}

TEST (TextInputCont, TheCategoryBoxNamesTheCategoryAndStarsOneBeyondTheTable)
{
    Overlay o;
    // Index 24 names its category in categoryText, here "Pads". The box sits at y 94, just below
    // the text editor, which ends at 64 + 24 = 88.
    o.overlay.setup ("Name", "Pad", "Cancel", "OK", "", 24, 0, 0);
    EXPECT_EQ (o.overlay.categoryText, "Pads");
    EXPECT_EQ (o.overlay.categoryIndex, 24);
    EXPECT_EQ (o.overlay.shownCategoryBox(), juce::Rectangle<int> (160, 94, 280, 30));

    o.overlay.setup ("Name", "Pad", "Cancel", "OK", "", 26, 0, 0);
    EXPECT_EQ (o.overlay.categoryText, "*/*");
    EXPECT_EQ (o.overlay.categoryIndex, 26);
}

TEST (TextInputCont, APressInsideTheBoxOffersTheTwentySixCategories)
{
    ScriptedPrompts prompts;
    // Installs the scripted prompts for this scope, so the overlay's menu is recorded and answered
    // from menuChoices instead of being shown. The first menu is answered with 19 and the second
    // with 0.
    const Prompts::ScopedOverride installed (prompts);
    prompts.menuChoices = { 19, 0 };

    Overlay o;
    o.overlay.setup ("Name", "Bells", "Cancel", "OK", "", 0, 0, 0);
    // (300, 110) lies inside the category box (160, 94, 280, 30).
    o.overlay.mouseDown (librariantest::mouseEventAt (o.overlay, 300, 110));
    prompts.answerPrompts();

    ASSERT_EQ (prompts.offeredMenus.size(), 1u);
    const auto& menu = prompts.offeredMenus[0];
    ASSERT_EQ (menu.items.size(), 26u);
    for (int c = 0; c < 26; ++c)
    {
        // Item ids are the index plus one, so choosing id 19 selects index 18.
        EXPECT_EQ (menu.items[(size_t) c].itemId, c + 1);
        EXPECT_EQ (menu.items[(size_t) c].text, kCategoryNames[(size_t) c]);
    }
    EXPECT_EQ (menu.targetComponent, o.overlay.textEditor.get()) << "the menu shows at the text editor";
    EXPECT_EQ (o.overlay.categoryIndex, 18);
    EXPECT_EQ (o.overlay.categoryText, "Bells");

    // This second press meets the scripted 0, which dismisses the menu.
    o.overlay.mouseDown (librariantest::mouseEventAt (o.overlay, 300, 110));
    prompts.answerPrompts();
    EXPECT_EQ (o.overlay.categoryIndex, 18) << "a dismissed menu changes nothing";
    EXPECT_EQ (o.overlay.categoryText, "Bells");
}

TEST (TextInputCont, PressesOnTheBoxEdgeOrWithoutABoxOfferNothing)
{
    ScriptedPrompts prompts;
    const Prompts::ScopedOverride installed (prompts);

    Overlay o;
    // Category 3 shows the box. Presses exactly on any of its four edges, and a press left of it
    // at x 100, must offer no menu: only points strictly inside count.
    o.overlay.setup ("Name", "", "Cancel", "OK", "", 3, 0, 0);
    // The box is (160, 94, 280, 30): its edges are x 160 and 440, y 94 and 124.
    for (const auto& [x, y] : { std::pair { 160, 110 }, { 440, 110 }, { 300, 94 }, { 300, 124 }, { 100, 110 } })
        o.overlay.mouseDown (librariantest::mouseEventAt (o.overlay, x, y));
    EXPECT_TRUE (prompts.offeredMenus.empty());

    // With category -1 there is no box, so the same inner point offers nothing.
    o.overlay.setup ("Name", "", "Cancel", "OK", "", -1, 0, 0);
    o.overlay.mouseDown (librariantest::mouseEventAt (o.overlay, 300, 110));
    EXPECT_TRUE (prompts.offeredMenus.empty());
}

TEST (TextInputCont, AnswersReachEveryListenerLastAddedFirstWithTheCodes)
{
    std::vector<juce::String> log;
    // page is added twice. The log shows it once per answer and always after window, so the
    // duplicate is not added and listeners are called from the last one added to the first.
    AnswerLog page ("page", log), window ("window", log);
    Overlay o;
    o.overlay.addListener (&page);
    o.overlay.addListener (&window);
    o.overlay.addListener (&page);
    // Request 7 and extra 9 come back with every answer.
    o.overlay.setup ("Question", "", "CANCEL", "YES", "NO", -1, 7, 9);

    o.overlay.libButClicked (*o.overlay.okButton, 1201);
    o.overlay.libButClicked (*o.overlay.noButton, 1200);
    o.overlay.libButClicked (*o.overlay.cancelButton, 1202);
    // An id outside 1200 to 1202 reports nothing, even from the OK button.
    o.overlay.libButClicked (*o.overlay.okButton, 1203);   // not an answer

    const std::vector<juce::String> expected {
        "window ok 7/9", "page ok 7/9", "window no 7/9", "page no 7/9", "window cancel 7/9", "page cancel 7/9"
    };
    EXPECT_EQ (log, expected);
    EXPECT_TRUE (o.overlay.noButton->isVisible()) << "the overlay changes nothing when it answers";
}

TEST (TextInputCont, ALoneNOButtonReportsNO)
{
    std::vector<juce::String> log;
    AnswerLog page ("page", log);
    Overlay o;
    o.overlay.addListener (&page);
    // A message whose only button is NO, captioned "OK", still answers "no" with its request code.
    o.overlay.setup ("Saved", "", "", "", "OK", -1, 5, 0);

    // Pressed as the user presses it: the button reports to the overlay.
    o.overlay.noButton->mouseDown (librariantest::mouseEventAt (*o.overlay.noButton));
    EXPECT_EQ (log, std::vector<juce::String> { "page no 5/0" });
}

TEST (TextInputCont, DrawsTheQuestionAndTheCategoryBox)
{
    Overlay o;
    o.overlay.setup ("Rename Program", "Warm Strings", "Cancel", "OK", "", 3, 0, 0);
    const auto picture = testpictures::snapshot (o.overlay);
    testpictures::writeTestPicture (picture, "text-input-category.png");

    // The background and the box fill are compared as exact pixel values at points away from any
    // text.
    EXPECT_EQ (picture.getPixelAt (5, 5).getARGB(), 0xff191919u);
    EXPECT_EQ (picture.getPixelAt (170, 100).getARGB(), 0xff272527u) << "the box's fill";
    EXPECT_TRUE (testpictures::hasLightInk (picture, { 250, 98, 100, 22 })) << "the category's name";
    EXPECT_TRUE (testpictures::hasLightInk (picture, { 200, 26, 200, 26 })) << "the title";

    Overlay question;
    // The editor is hidden before setup. The question picture is only written to a file, not
    // checked.
    question.overlay.textEditor->setVisible (false);
    question.overlay.setup ("Delete 3 programs?", "", "CANCEL", "YES", "NO", -1, 0, 0);
    testpictures::writeTestPicture (testpictures::snapshot (question.overlay), "text-input-question.png");
}
