// The per-user settings this system reads, and the weeks to process.
//
// TParametresUtilisateur (ParametresUtilisateur()): SemainesAffichees (default weeks 1 to 52), OngletCourant
// ("MATIERES", LireOngletCourant), AffichageCourant ("LISTE", LireAffichageCourant), and the user's named
// objects (Proprietes, empty at creation), which the settings own: destroying them destroys the objects.
// TParametresTraitement (ParametresTraitement()): Semaines (empty at creation); SemainesATraiter(use own):
// the object's own weeks when asked and not empty, else the user's displayed weeks; minus the base's passed
// weeks.
//
// Main thread only.
#pragma once

#include <string>

#include "foundation/object/proprietes.h"
#include "foundation/system/domaine_hebdomadaire.h"

class TParametresUtilisateur {
  public:
    TParametresUtilisateur();
    TParametresUtilisateur(const TParametresUtilisateur&) = delete;
    TParametresUtilisateur& operator=(const TParametresUtilisateur&) = delete;

    const std::string& LireOngletCourant() const { return OngletCourant; }
    const std::string& LireAffichageCourant() const { return AffichageCourant; }

    TypeDomaineHebdomadaire SemainesAffichees;
    std::string OngletCourant = "MATIERES";
    std::string AffichageCourant = "LISTE";
    TProprietes Proprietes;
};

class TParametresTraitement {
  public:
    TypeDomaineHebdomadaire SemainesATraiter(bool UtiliserPropres) const;

    TypeDomaineHebdomadaire Semaines;
};

TParametresUtilisateur& ParametresUtilisateur();
TParametresTraitement& ParametresTraitement();
