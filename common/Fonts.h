#pragma once

// The settings and the windows name the fonts users of the data know
// ("ＭＳ 明朝", "ＭＳ Ｐゴシック", "Tahoma"); on Linux they are shown in the
// installed Japanese faces.
void InstallFontSubstitutions();
