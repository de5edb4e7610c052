#pragma once

// The settings and the windows name the fonts users of the data know
// (FontNames.h); on Linux they are shown in the installed Japanese faces.
void InstallFontSubstitutions();
