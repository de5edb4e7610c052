#include "settings/Settings.h"

TSettings Settings;

void SetDefaultOption()
{
    const QString font = Settings.KanziFontName;
    Settings = TSettings{};
    Settings.KanziFontName = font;
}
