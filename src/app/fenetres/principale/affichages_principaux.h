// The main window's tabs and displays, in the order the window creates them: each tab with its name, class
// and caption key; each display with its name, caption and hint keys, picture name and the class of the
// frame it hosts. The work group is PRNCP; PLANGS/LISTE is made current; PRM_PUB starts disabled.
#pragma once

#include <span>
#include <string_view>

struct TAffichagePrincipal {
    const char* Nom;
    const char* CleLibelle;
    const char* CleBulle;
    const char* Image;
    const char* ClasseFrame;
};

struct TOngletPrincipal {
    const char* Nom;
    const char* Classe;
    const char* CleLibelle;
    std::span<const TAffichagePrincipal> Affichages;
};

inline constexpr const char* kGroupeDeTravailPrincipal = "PRNCP";

std::span<const TOngletPrincipal> OngletsPrincipaux();
const TAffichagePrincipal* AffichagePrincipal(std::string_view Onglet, std::string_view Affichage);
