// EditerTraductionDialogue(Nom, SkinData): the application's dialog-text edit in a run with a window.
// Nothing for an empty name. Otherwise a detached dialog-text editor (traduction_editeur.h) with the skin
// data loads the description Nom from the translation module and, when it loaded and shows a box, runs that
// box modally; answers whether a box was run. Any exception is swallowed (false); the editor and its box are
// freed before the answer. Main thread only.
#pragma once

#include <QString>

class TKSbsSkinData;

bool EditerTraductionDialogue(const QString& Nom, TKSbsSkinData* SkinData);
