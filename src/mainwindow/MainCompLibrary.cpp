// The library manager window: made on the first request of the three-bar button, shown again on
// later ones; hidden (never deleted) by its close and DONE; deleted with this window.

#include "MainComp.h"

#include "engine/KervexAudioProcessor.h"
#include "librarian/Lib_Manager_Comp.h"
#include "librarian/Lib_Manager_Win.h"
#include "mainwindow/WinMovCan.h"

namespace
{
constexpr int libraryWindowWidth = 1000;
constexpr int libraryWindowHeight = 620;
} // namespace

void MainComp::showLibraryWindow()
{
    if (auto* existing = dynamic_cast<Lib_Manager_Win*> (libraryWindow.get()))
    {
        existing->bringUp();
        return;
    }

    auto window = std::make_unique<Lib_Manager_Win> (owner);
    auto& content = window->content();
    libraryWindowTools = content.windowTools.get();
    content.windowTools->addListener (this);

    content.setSize (libraryWindowWidth, libraryWindowHeight);
    window->centreWithSize (libraryWindowWidth, libraryWindowHeight);
    window->bringUp();
    libraryWindow = std::move (window);
}
