/*
 * Computes the main window's reaction to a connection state as plain values: the display row per
 * state, the sentence key chosen by web-service activity, the caption, the task bar title and
 * which tabs are available.
 */
#include "app/fenetres/principale/etat_ecran_principal.h"

TAffichageEtatClient AffichageEtatClient(std::uint8_t Etat) {
    TAffichageEtatClient a;
    // Worked out before the range check, but states above 30 return the default row, so it only
    // matters for 0 to 30.
    const bool connecte = Etat == 8 || Etat == 10 || (Etat >= 22 && Etat <= 30);
    if (Etat > 30) return a;
    a.BoutonVerrouActif = connecte;
    a.OngletsActifs = connecte;
    a.AfficherParametresConnexion = !connecte;
    a.Verrouille = Etat <= 2;
    if (Etat <= 2) {
        a.CleTexte = a.CleTextePublie = "ZrServeurPrincipalNouveauRechercherSuspendue";
    } else if (Etat == 9 || Etat == 20 || Etat == 21) {
        a.CleTexte = a.CleTextePublie = "EcrClientNouveauRechercheServeur";
    } else if (Etat == 8 || Etat == 10) {
        a.CleTexte = a.CleTextePublie = "EcrParametresServeurConnecteControleur";
    } else if (Etat >= 22) {
        a.CleTexte = "EcrHttpPrincipalServiceArrete";
        a.CleTextePublie = "EcrHttpPrincipalBasePubliee";
    }
    return a;
}

std::string CleTexteEtat(std::uint8_t Etat, bool ServiceWebActif) {
    const TAffichageEtatClient a = AffichageEtatClient(Etat);
    const char* cle = ServiceWebActif ? a.CleTextePublie : a.CleTexte;
    // nullptr becomes an empty string, which callers read as keeping the sentence shown.
    return cle != nullptr ? cle : std::string();
}

std::string LegendeEcranPrincipal(const std::string& LibelleVersion, const std::string& Utilisateur,
                                  const std::string& TexteConnecte) {
    if (Utilisateur.empty()) return LibelleVersion;
    return LibelleVersion + " - " + Utilisateur + " " + TexteConnecte;
}

std::string TitreBarreDesTaches(const std::string& Legende, const std::string& TitreApplication) {
    // Only spaces are trimmed: " Planning 2 " gives "Planning 2", and an empty or all-space title
    // returns the caption unchanged.
    const std::size_t debut = TitreApplication.find_first_not_of(' ');
    if (debut == std::string::npos) return Legende;
    const std::string titre =
        TitreApplication.substr(debut, TitreApplication.find_last_not_of(' ') - debut + 1);
    // Prefix test: the title "TORVENDALIQUE.net " trims to a prefix of the caption, so the caption
    // is returned without repeating it.
    if (Legende.compare(0, titre.size(), titre) == 0) return Legende;
    return titre + " - " + Legende;
}

TOngletsEtat OngletsSelonEtat(std::uint8_t Etat, bool Publication, bool Connexion) {
    TOngletsEtat o{Publication, Connexion, false, false};
    const bool publie = Etat == 29 || Etat == 30;
    if (publie && !Publication) {
        o.Publication = true;
        o.AfficherPublication = true;
    } else if (!publie && Publication) {
        o.Publication = false;
    }
    if (Etat >= 22 && Etat <= 30 && Connexion) o.Connexion = false;
    if ((Etat < 20 || Etat > 30) && !Connexion) o.Connexion = true;
    o.Change = o.Publication != Publication || o.Connexion != Connexion;
    return o;
}
