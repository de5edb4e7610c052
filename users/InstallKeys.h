#pragma once
#include <QString>

// The installation-wide scrambling keys live in "hotaru-install.ini" in the
// program's folder:
//
//   [Keys]
//   ContentKey=morilatvepo
//   NameKey=gaptelromi
//
// The file is optional. A key that is absent, empty or holds anything but
// printable ASCII (U+0021 to U+007E) falls back to its default below. The
// keys must never change while user files made with them are in use: under
// another NameKey the files are no longer found, under another ContentKey
// their content no longer decodes.
inline constexpr const char* InstallSettingsFileName = "hotaru-install.ini";
inline constexpr const char* DefaultContentKey = "morilatvepo";
inline constexpr const char* DefaultNameKey = "gaptelromi";

// Reads one key from the installation settings file (read afresh at every
// call, so tests and installers can change it).
QString ReadInstallKey(const QString& name, const QString& fallback);
