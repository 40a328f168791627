// TMethodesConversionChaine: the texts of values as the settings and exports write them.
//   ChaineVersBooleen: True for "1", "TRUE" or "VRAI" in any case, else False. BooleenVersChaine: "vrai" /
//   "faux". ChaineVersEntier: the decimal integer, 0 when the text is not one (blanks around allowed).
//   EntierVersChaineZeros(value, width): left-padded with "0" to the width (a minus sign stays in front).
//   DateHeureVersChaine(date, with time): "dd/mm/yyyy", then " hh:mm:ss" when asked and the time is not
//   00:00:00. DomaineVersChaine: 52 characters "1"/"0". TableauBooleensVersChaine: one "1"/"0" per element.
//   AlignementVersChaine: 0 "taLeftJustify", 1 "taRightJustify", 2 "taCenter" (other values: the first).
//   StylesPoliceVersChaine: "fsBold" (bit 0), "fsItalic" (1), "fsUnderline" (2), "fsStrikeOut" (3), joined.
//   CouleurVersChaine: 0x00BBGGRR as "#RRGGBB", upper-case hexadecimal.
//   ExtraireJusquASeparateur(source, separator): the text before the first separator, the source keeping the
//   text after it (emptied when the separator does not occur: the whole source is answered); an empty
//   separator answers the whole source and leaves it.
// Layout: PlacerControleApres(left of the control, preceding control's left and width or none, left).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "foundation/object/classe_finalisable.h"
#include "foundation/system/domaine_hebdomadaire.h"
#include "timetable/calendar/methodes_calendrier.h"

class TMethodesConversionChaine : public TClasseNonInstanciable {
    TV_DECLARER_CLASSE(TMethodesConversionChaine)

    static bool ChaineVersBooleen(const std::string& Texte);
    static std::string BooleenVersChaine(bool Valeur);
    static std::int32_t ChaineVersEntier(const std::string& Texte);
    static std::string EntierVersChaineZeros(std::int32_t Valeur, std::int32_t Largeur);
    static std::string DateHeureVersChaine(TDateHeure Date, bool AvecHeure);
    static std::string DomaineVersChaine(const TypeDomaineHebdomadaire& Ensemble);
    static std::string TableauBooleensVersChaine(const std::vector<bool>& Tableau);
    static std::string AlignementVersChaine(std::int32_t Alignement);
    static std::string StylesPoliceVersChaine(std::uint8_t Styles);
    static std::string CouleurVersChaine(std::uint32_t Couleur);
    static std::string ExtraireJusquASeparateur(std::string& Source, const std::string& Separateur);
};

// A control's position: Left and Width.
struct TPositionControle {
    std::int32_t Left = 0;
    std::int32_t Width = 0;
};
void PlacerControleApres(TPositionControle& Controle, const TPositionControle* Precedent, std::int32_t Left);
