#include "common/Seams.h"

Seams& seams()
{
    static Seams s;
    return s;
}

void OpenSetupDialog(int page)
{
    if (seams().openSetupDialog)
        seams().openSetupDialog(page);
}
