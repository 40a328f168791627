// The text form of a dialog-text description, read safely: the resource of type "DFM" that the dialog-text
// editor loads. The reader knows the editor's properties and their value types and nothing else; it never
// makes an object a text names.
//
//   object <Nom>: TKSTraductionEditeur        (the name: letters, digits, "_"; the class exactly this one)
//     Titre = 'Aide du ' + 'planning'#233    (a string: quoted runs, a doubled quote inside a run standing
//                                              for one quote, character codes #0..#65535; runs and codes may
//                                              be split over lines by "+" at a line's end)
//     TexteRiche = '{\rtf1 ...}'
//     LargeurEditeur = 400                    (integers: optional "-", 1 to 9 digits)
//     HauteurEditeur = 200
//     Header.Largeur = 400                    (the page in pixels, both at least 0)
//     Header.Hauteur = 200
//     Aide.Possible = True                    (booleans: True, False)
//     Confirmation.Boutons = [KSBCancel, KSBOK]   (a set of button names; [] is empty)
//     TypeCourant = KSConfirmation            (a kind name)
//   end
//
// The kinds are Aucun, Boite, Information, Confirmation and Aide (each with Possible and Boutons). Names are
// matched without regard to case, as the streaming format does; blank lines are allowed, lines end with LF
// or CR LF. Anything else is malformed: an unknown property or value name, a value of the wrong type, an
// unclosed string, a bad character code, a number out of range, a name path deeper than two, a text longer
// than kTailleMaxDescription, a nested object, text after "end" or a missing "end". LireDescriptionEditeur
// then raises EDescriptionInvalide (its message gives the line) and answers nothing, so that the caller
// applies a description only when the whole text was read. A property given twice keeps its last value.
#pragma once

#include <QSize>
#include <QString>

#include <array>
#include <optional>
#include <stdexcept>
#include <string_view>

#include "ui/dialogs/regles_boite_dialogue.h"
#include "ui/texte_riche/regles_cadre_editeur.h"

inline constexpr std::size_t kTailleMaxDescription = 1 << 20;
inline constexpr int kNombreTypesEditeur = 5;

class EDescriptionInvalide : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TDescriptionPossible {
    std::optional<bool> Possible;
    std::optional<TKSBDBoutons> Boutons;
};

struct TDescriptionEditeur {
    QString Nom;
    std::optional<QString> Titre, TexteRiche;
    std::optional<int> LargeurEditeur, HauteurEditeur, LargeurHeader, HauteurHeader;
    std::optional<TKSTypeEditeur> TypeCourant;
    std::array<TDescriptionPossible, kNombreTypesEditeur> Types;  // by TKSTypeEditeur
};

TDescriptionEditeur LireDescriptionEditeur(std::string_view Texte);

// The property name of a kind ("Aucun", "Boite", "Information", "Confirmation", "Aide").
const char* NomTypeEditeur(TKSTypeEditeur Type);
