/*
 * Reads the current course's memo text and shapes it by mode through TexteMemoSelonMode;
 * LibelleMemoCours makes the same call with a space as the separator.
 */
#include "timetable/courses/memos/textes_memo_cours.h"

#include "timetable/courses/memos/memo_cours.h"
#include "timetable/courses/vel_cours.h"

std::string TexteMemoCours(std::int32_t Mode, std::string_view Separateur, std::int32_t Ligne, bool* Coupe) {
    const TypeArticleCours* c = LigneCours();
    // The memo is read only when a row exists and the courses table has a current number;
    // otherwise an empty text still goes through the mode handling.
    const bool courant = c != nullptr && XiNumeroCourant(VelCours::Table) != 0;
    const std::string texte = courant ? TexteDuMemo(c->Memo) : std::string();
    return TexteMemoSelonMode(texte, Mode, Separateur, Ligne, Coupe);
}

std::string LibelleMemoCours(std::int32_t Mode, std::int32_t Ligne, bool* Coupe) {
    return TexteMemoCours(Mode, " ", Ligne, Coupe);
}
