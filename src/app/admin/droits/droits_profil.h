// What the user-profiles frame shows of the 42 rights of a profile, as data: its check boxes (each standing
// for one right index; two boxes of one index always show the same state), the group boxes that hold them,
// one per category and per family of kinds (consultation, or administration and modification), the
// categories listed for each family, the dependencies between rights, and the split of the disconnection
// caption around its number.
//
// Families: a consultation profile (any kind but 0 and 1) shows the five consultation groups, the others the
// seven modification groups. Right 1 has no check box (it is written back as read); right 41 is not shown.
//
// Dependencies: a box of the table kDependancesDroits is enabled only while its master right is set, and
// clearing the master right clears the rights that depend on it (0: automatic placement 33 and room
// distribution 34; 5: the teachers' occupation 6 and their services 9).
#pragma once

#include <array>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <utility>

// The meanings of the categories, remembered across profiles.
enum class TCategorieDroits : std::uint8_t { Generalites, Matieres, Enseignants, Diplomes, Salles, Cours, Cursus };

// A group box of check boxes.
struct TGroupeDroits {
    const char* Nom;        // the group box's name
    const char* CleTitre;   // the translation key of its title
    TCategorieDroits Categorie;
    bool Consultation;      // shown for consultation profiles (else for the other kinds)
};

// One element inside a group box, in order: a check box (Index >= 0) or a label (Index < 0).
struct TElementDroits {
    const char* Nom;        // the control's name
    int Index;              // the right shown (0..40), -1 for a label, -2 for the explanatory note
    const char* Cle;        // the translation key of its caption
    int Groupe;             // the index of its group box in GroupesDroits()
};

std::span<const TGroupeDroits> GroupesDroits();
std::span<const TElementDroits> ElementsDroits();

// The categories listed for a family, in row order, with the translation keys of their rows.
struct TLigneCategorie {
    TCategorieDroits Categorie;
    const char* Cle;
};
std::span<const TLigneCategorie> CategoriesDroits(bool Consultation);
// The row of a category in its family's list, -1 when the family has none.
int LigneCategorie(bool Consultation, TCategorieDroits Categorie);
// The group box of a category in a family, -1 when there is none.
int GroupeCategorie(bool Consultation, TCategorieDroits Categorie);

// A right that needs another: Droit enabled only while Maitre is set, cleared when Maitre is cleared.
struct TDependanceDroit {
    int Maitre;
    int Droit;
    const char* Case;  // the check box that follows the master right
};
std::span<const TDependanceDroit> DependancesDroits();

// The kind of profile shown as a consultation profile.
inline bool GenreEstConsultation(std::uint8_t Genre) {
    return Genre != 0 && Genre != 1;
}

// Splits the disconnection caption at its first " %d ": the text before it (the check box's caption) and
// the rest from the trailing space of " %d " (the label after the delay box); without " %d " the whole text
// and an empty text.
std::pair<std::string, std::string> DecouperLibelleDelai(std::string_view Texte);

// The delay typed in minutes (at most 4 digits, spaces around allowed), else the previous delay: seconds.
std::int32_t DelaiSaisiEnSecondes(std::string_view Texte, std::int32_t DelaiPrecedentSecondes);
