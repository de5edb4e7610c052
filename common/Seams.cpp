#include "common/Seams.h"

Seams& seams()
{
    static Seams s;
    return s;
}

void OpenSetupDialog(SetupPage page)
{
    CallSeam(seams().openSetupDialog, page);
}
