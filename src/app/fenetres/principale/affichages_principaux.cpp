/*
 * Defines the main window's tab and display tables as namespace-scope constexpr arrays, so the
 * spans handed out and the pointers AffichagePrincipal returns refer to static storage. Each tab
 * row's span covers its own display array. Array order is the creation order, and
 * TNavigationPrincipale relies on it, taking LISTE at index 1 of PLANGS and finding PRM_PUB by
 * name.
 */
#include "app/fenetres/principale/affichages_principaux.h"

#include <array>

namespace {

// LISTE sits second here; the navigation makes index 1 current at start.
constexpr std::array<TAffichagePrincipal, 2> kPlannings{{
    {"ACCES", "EcrclientNouveauAccesPlannings", "EcrclientNouveauAfficherLaListeAccesPlannings",
     "AffichageConnexionAuPlanning", "TFrameListeSimpleProfilsServeur"},
    {"LISTE", "VelConstListe", "VelConstAfficherLaListe", "AffichageListe", "TFrameListeProfilsServeur"},
}};

constexpr std::array<TAffichagePrincipal, 3> kUtilisateurs{{
    {"LST_UTIL", "EslPrincipalAfficherListeUtilisateurs", "EslPrincipalAfficherLaListeUtilisateurs",
     "AffichageListe", "TFicheListeUtilisateurs"},
    {"LST_PRF_UTIL", "VelConstProfils_dutilisation2", "VelConstAfficherProfilsUtilisation",
     "AffichageProfilAutorisation", "TFicheProfilsUtilisateurs"},
    {"AFF_UTL", "AdministrationUtilisateursEcrAdminUtilisateursAffectationUtilisateursProfils",
     "VelConstAfficherLAffectation", "AffichageAffectation", "TFicheListesAffectationUtilisateurs"},
}};

// This tab's display is also named LISTE, so a display name alone does not identify a row.
constexpr std::array<TAffichagePrincipal, 1> kConnexion{{
    {"LISTE", "EslPrincipalParametrerConnexion", "EslPrincipalParametrerConnexion", "AffichageParametres",
     "TFicheParametresClient"},
}};

constexpr std::array<TAffichagePrincipal, 3> kPublication{{
    {"PUB_HTTP_ADRESSE", "EcrHttpParametresAdresseConnexion", "EcrHttpParametresAdresseConnexion",
     "AffichageAdresseConnexionInternautes", "TFicheParametresAdresseConnexion"},
    {"PUB_HTTP_INTEGARTION", "EcrHttpParametresIntegrationKRN", "EcrHttpParametresIntegrationKRN",
     "AffichageIntegrationDansAutreSite", "TFicheParametresHttpIntegration"},
    {"PUB_HTTP_OPTIMISATION", "EcrHttpParametresOptimisationActivite",
     "EcrHttpParametresOptimisationActivite", "AffichageOptimisationActiviteServeur",
     "TFicheParametresHttpOptimisation"},
}};

constexpr std::array<TOngletPrincipal, 4> kOnglets{{
    {"PLANGS", "TOngletPlannings", "VelConstPlannings1", kPlannings},
    {"UTLS", "TOngletUtilisateurs", "VelConstUtilisateurs1", kUtilisateurs},
    {"PRM_CNX", "TOngletParametresConnexion", "EslPrincipalParamatresConnexion", kConnexion},
    {"PRM_PUB", "TOngletParametresPublication", "EcrHttpPrincipalParametresDePublication", kPublication},
}};

}  // namespace

std::span<const TOngletPrincipal> OngletsPrincipaux() {
    return kOnglets;
}

// Searches by tab name, then by display name within that tab. An unknown tab or display answers
// nullptr; for example ("PRM_CNX", "ACCES") finds the tab but no display.
const TAffichagePrincipal* AffichagePrincipal(std::string_view Onglet, std::string_view Affichage) {
    for (const TOngletPrincipal& o : kOnglets) {
        if (Onglet != o.Nom) continue;
        for (const TAffichagePrincipal& a : o.Affichages)
            if (Affichage == a.Nom) return &a;
    }
    return nullptr;
}
