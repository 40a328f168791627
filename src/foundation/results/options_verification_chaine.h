// TChaineVerification and TChaineCollectable: the texts of the verification and collection scopes and options
// (options_verification.h). Class operations only.
//
// A value's text is its name ("OV_Globale", "OV_AvecCorrection", "OC_AvecDestruction" ...); a value outside
// its enumeration gives "Inconnu".
//
// EnsembleEnChaine writes a set: the four values are walked in order and consecutive members grouped into
// runs; a run of one member is its name, a longer run is its first name, "..", and its last name; runs are
// separated by "," and the whole is enclosed in "[" and "]":
//   {OC_Globale, OC_AvecTrace, OC_AvecMessage}     [OC_Globale,OC_AvecTrace..OC_AvecMessage]
//   every verification option                      [OV_AvecCorrection..OV_AvecMessage]
//   {OV_AvecCorrection, OV_AvecTrace}              [OV_AvecCorrection,OV_AvecTrace]
//   the empty set                                  []
#pragma once

#include <string>

#include "foundation/object/classe_finalisable.h"
#include "foundation/results/options_verification.h"

class TChaineVerification : public TClasseNonInstanciable {
    TV_DECLARER_CLASSE(TChaineVerification)

    static std::string NomPortee(TypePorteeVerification Portee);
    static std::string NomOption(TypeOptionVerification Option);
    static std::string EnsembleEnChaine(TypeOptionsVerification Options);
};

class TChaineCollectable : public TClasseNonInstanciable {
    TV_DECLARER_CLASSE(TChaineCollectable)

    static std::string NomOption(TypeOptionCollecte Option);
    static std::string EnsembleEnChaine(TypeOptionsCollecte Options);
};
