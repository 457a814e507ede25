// The panels that open over the editor, through one operation by kind.

#include "MainComp.h"

#include "engine/KervexAudioProcessor.h"
#include "librarian/BankComp.h"
#include "mainwindow/PanelConstants.h"

void MainComp::showPanel (int kind, bool show, int argument)
{
    switch (kind)
    {
        case PanelKind::aboutBox:
            showAboutBox (show, argument);
            break;

        case PanelKind::bankBrowser:
            if (! show)
            {
                hideBankBrowser();
                break;
            }
            bankBrowserShown = true;
            bankBrowser->setVisible (true);
            layoutPanels();
            break;

        default:
            // The write dialog and the host preset slot overlay are not part of this window yet.
            break;
    }
}
