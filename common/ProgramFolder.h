#pragma once
#include <QString>

// The folder of the program's executable file, with its trailing separator.
QString ProgramFolder();

// Tests point the program folder elsewhere; an empty text goes back to the
// executable's folder.
void SetProgramFolderForTesting(const QString& folder);
