#include "QorResor.h"

#include "widgets/WidgetArt.h"

QorResor::QorResor()
    : panelStrip (loadWidgetArt (ArtCatalogue::panelStrip)),
      whiteKeyUp (loadWidgetArt (ArtCatalogue::whiteKeyUp)),
      whiteKeyDown (loadWidgetArt (ArtCatalogue::whiteKeyDown)),
      blackKeyUp (loadWidgetArt (ArtCatalogue::blackKeyUp)),
      blackKeyDown (loadWidgetArt (ArtCatalogue::blackKeyDown))
{
}

// The members go in reverse declaration order: blackKeyDown first, panelStrip last.
QorResor::~QorResor() = default;
