#pragma once
// The windows of window mode, created in their fixed order: the settings window first (it
// restores the stored settings while being created), then the about, preview, command line and
// colour reduction help windows, hidden until used.

#include "ui/AboutBox.h"
#include "ui/ColRedHelp.h"
#include "ui/CommandLineBox.h"
#include "ui/GifForm.h"
#include "ui/Mainform.h"

namespace quillon {

struct ProgramWindows {
    ProgramWindows() {
        Mainform.SetCompanions(MainformCompanions{&AboutBox, &GifForm, &CommandLineBox, &ColRedHelp});
    }

    TMainform Mainform;
    TAboutBox AboutBox{&Mainform};
    TGifForm GifForm{&Mainform};
    TCommandLineBox CommandLineBox{&Mainform};
    TColRedHelp ColRedHelp{&Mainform};
};

}  // namespace quillon
