// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QMargins>

class QColor;
class QLabel;
class QPalette;
class QWidget;

// The colours of the windows. Every window shows the light palette of the
// program's own style whatever the desktop's colour scheme, and a control
// whose background the program sets gets its text colour with it, so a
// dark scheme changes nothing on screen.

// The light palette the windows show.
QPalette LightPalette();
// Gives a window the light palette; the windows it owns (its menus, its
// dialogs and message boxes) take it too.
void SetLightLook(QWidget* window);
// A control that shows text on a background of its own.
void SetColours(QWidget* control, const QColor& text, const QColor& back);
// The text colour of a control, on the background the light palette gives it.
void SetTextColour(QWidget* control, const QColor& text);
// The colour of a control that shows no text.
void SetFill(QWidget* control, const QColor& back);

// Where the installed Japanese face is wider than the one the layout was
// made for, a label's font shrinks by the pixel until its whole text fits
// `width` (its height stays).
void FitTextToWidth(QLabel* label, int width);

// The room to leave round a window for the frame the window system puts
// round it: what it drew, and at least a title bar of 30 and borders of 4
// of the screen's own pixels, about what desktops draw (before the window is
// framed, as it is shown, nothing is known of the frame yet).
QMargins WindowFrame(const QWidget* window);

// Keeps a window, its frame and title bar included, within the part of its
// screen that windows may use (the screen less its panels): one larger
// than that shrinks to it, one that reaches beyond an edge moves in; a
// window that cannot shrink (a fixed size) keeps its title bar on the
// screen. Called as the window is shown.
void FitOnScreen(QWidget* window);
// As FitOnScreen, the window first centred on its screen.
void CentreOnScreen(QWidget* window);

// Centres a window that is about to show over the window it is opened from
// (`owner`), within that window's screen.
void PlaceOver(QWidget* window, const QWidget* owner);

// A table: black text on white cells, its header row light yellow as the
// results table's.
void SetTableLook(QWidget* table);
