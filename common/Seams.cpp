#include "common/Seams.h"

Seams& seams()
{
    static Seams s;
    return s;
}

void OpenSetupDialog(int page)
{
    CallSeam(seams().openSetupDialog, page);
}
