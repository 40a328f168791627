/*
 * Writes the publication settings tree and the general parameters into XML answers, and writes
 * tags and typed values as plain text. ComposerParametresEspace starts a recursive walk
 * (ComposerEnfants) from the top nodes. A TParcoursParametres carries the space and the node
 * numbers already written through the whole walk. FiltrerNoeudPublication decides which top
 * folders are written. The display helpers read the tree through ChercherNoeudPublication and
 * shift positions and counts when sites are not managed.
 */
#include "webserver/spacesettings/composer_parametres.h"

#include <array>
#include <unordered_set>

#include "foundation/results/puits_erreurs.h"
#include "i18n/dictionnaire.h"
#include "webserver/spacesettings/controle_arbre_publication.h"
#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/sources_publication.h"
#include "webserver/spacesettings/sources_replique.h"
#include "webserver/xml/xml_donnees_modele_produit.h"

namespace {

using Xml = TXmlDonneesModeleProduit;

// The walk of ComposerParametresEspace: the space, and the nodes already written (each node is written once,
// whatever the table holds).
struct TParcoursParametres {
    // Handed to FiltrerNoeudPublication for every folder met.
    std::int32_t Espace = 0;
    // A node number is added before the node is written, so a number met again under another
    // parent, or in a duplicate row, is skipped.
    std::unordered_set<std::int32_t> Vus;
};

void ComposerEnfants(pugi::xml_node Element, TParcoursParametres& Parcours, std::int32_t Parent,
                     std::int32_t Profondeur) {
    // The top call has depth 0 and writes depth-1 nodes, so at most kProfondeurMaxPublication
    // levels are written. A 10,000-deep chain gives 32 elements.
    if (Profondeur >= kProfondeurMaxPublication) return;
    for (const TNoeudPublication& n : EnfantsNoeud(Parent)) {
        // The node is marked seen even when a later check drops it, such as a folder refused by
        // the filter.
        if (n.Actif == 0 || !Parcours.Vus.insert(n.NumeroNoeud).second) continue;
        const std::string nom = LireTexteCourtFixe(n.Nom, kTailleNomNoeud);
        if (n.Genre == gnDossier) {
            // The filter only restricts top folders. A refused folder drops its whole subtree.
            if (!FiltrerNoeudPublication(Parcours.Espace, Parent, nom, n.Index)) continue;
            ComposerEnfants(Xml::AjouterNoeud(Element, nom), Parcours, n.NumeroNoeud, Profondeur + 1);
            continue;
        }
        // A tab's password stays on the server (the label of that name, a translated text, goes).
        if (n.Genre != gnTexteTraduit && MemeNom(n, "MotDePasse")) continue;
        std::string valeur = LireTexteCourtFixe(n.Valeur, kTailleValeurNoeud);
        // A translated text stores its translation key. The written value is the translation that
        // Traduire puts in traduction.
        if (n.Genre == gnTexteTraduit) {
            std::string traduction;
            Traduire(valeur, traduction);
            valeur = traduction;
        }
        Xml::AjouterValeur(Element, nom, n.Genre, TValeurXml{valeur}, true);
    }
}

// Any "]]>" is split across two CDATA sections: "]]" ends the first and ">" starts the next. For
// "a]]>b" the output is <![CDATA[a]]]]><![CDATA[>b]]>.
void EcrireCData(std::string& Sortie, std::string_view Valeur) {
    Sortie += "<![CDATA[";
    std::size_t debut = 0;
    // The next search starts at the '>' kept for the next section, so each occurrence is split
    // once.
    for (std::size_t p = Valeur.find("]]>"); p != std::string_view::npos; p = Valeur.find("]]>", debut)) {
        Sortie.append(Valeur.substr(debut, p + 2 - debut));
        Sortie += "]]><![CDATA[";
        debut = p + 2;
    }
    Sortie.append(Valeur.substr(debut));
    Sortie += "]]>";
}

}  // namespace

std::string NomNoeudPublication(std::int32_t Ressource) {
    static constexpr std::array<const char*, 4> noms{"Enseignants", "Diplomes", "Etudiants", "Salles"};
    return Ressource >= 0 && Ressource < 4 ? noms[static_cast<std::size_t>(Ressource)] : "";
}

bool FiltrerNoeudPublication(std::int32_t Espace, std::int32_t Parent, std::string_view Nom,
                             std::int32_t Index) {
    if (Parent != 0) return true;
    // The name goes through a fixed-width node so that MemeNom compares it the way it compares
    // stored names.
    TNoeudPublication n{};
    EcrireTexteCourtFixe(n.Nom, kTailleNomNoeud, Nom);
    // The home page (space 3) shows only these two top folders.
    if (Espace == 3) return MemeNom(n, "Divers") || MemeNom(n, "PageAccueil");
    if (MemeNom(n, "PageAccueil")) return false;
    // Each space sees only its own "Espace" folder, the one whose index equals the space.
    if (MemeNom(n, "Espace")) return Index == Espace;
    return true;
}

void ComposerParametresEspace(const TVueReplique&, pugi::xml_node Parent, std::int32_t Espace) {
    TParcoursParametres parcours;
    parcours.Espace = Espace;
    // Parent 0 is the top of the tree, and the walk starts at depth 0.
    ComposerEnfants(Parent, parcours, 0, 0);
}

pugi::xml_node ComposerParametresGeneraux(const TVueReplique&, pugi::xml_node Parent, std::int32_t Espace) {
    // Uses the replica's general data.
    return ComposerParametresGeneraux(Parent, Espace, ParametresGenerauxReplique());
}

pugi::xml_node ComposerParametresGeneraux(pugi::xml_node Parent, std::int32_t Espace,
                                          const TDonneesParametresGeneraux& Donnees) {
    pugi::xml_node g = Xml::AjouterNoeud(Parent, "ParametreGeneral");
    if (Espace == 3) {
        // The home page gets one "Url" for each of spaces 0 to 2 whose "Espace" folder exists and
        // is active.
        for (std::int32_t e = 0; e < 3; ++e) {
            if (ChercherNoeudPublication(0, "Espace", e) == 0 ||
                !LireParametrePublicationActif(0, "Espace", e))
                continue;
            std::string mot;
            if (SourcesPublication().MotCleEspace)
                mot = SourcesPublication().MotCleEspace(e);
            else
                SignalerErreur("SourcesPublication", "MotCleEspace non branché : l'adresse de l'espace " +
                                                         std::to_string(e) +
                                                         " est vide sur la page d'accueil");
            Xml::AjouterChaine(g, "Url", mot);
        }
    }
    Xml::AjouterDate(g, "PremiereDate", Donnees.PremiereDate);
    Xml::AjouterDate(g, "DerniereDate", Donnees.DerniereDate);
    Xml::AjouterValeur(g, "JoursOuvres", kTypeXmlChampsDeBits,
                       TValeurXml{TypeChampsDeBits(Donnees.JoursOuvres)});
    Xml::AjouterEnsemble(g, "PeriodeCloturee", Donnees.PeriodeCloturee);
    Xml::AjouterEntier(g, "NombreJoursOuvres", Donnees.NombreJoursOuvres);
    std::string feries;
    // One character per day: '1' for a holiday, '0' otherwise.
    for (bool f : Donnees.JoursFeries)
        feries += f ? '1' : '0';
    Xml::AjouterValeur(g, "JoursFeries", kTypeXmlEnsemble, TValeurXml{feries}, true);
    Xml::AjouterEntier(g, "PlacesParHeure", Donnees.PlacesParHeure);
    Xml::AjouterEntier(g, "PlacesParJour", Donnees.PlacesParJour);
    Xml::AjouterEntier(g, "DebPauseDejeune", Donnees.DebPauseDejeune);
    Xml::AjouterEntier(g, "FinPauseDejeune", Donnees.FinPauseDejeune);
    std::string libelles;
    for (const std::string& l : Donnees.LibellesHeures)
        libelles += l + "!!";
    libelles += Donnees.LibelleFin;
    Xml::AjouterChaine(g, "LibelleHeures", libelles);
    if (Donnees.PauseDejeuneDefinie) {
        if (Donnees.PauseOption1) Xml::AjouterElement(g, "AvecPauseDejeune", 0, -1, "", -1, true);
        if (Donnees.PauseOption3) {
            Xml::AjouterElement(g, "AvecPauseDejeune", 1, -1, "", -1, true);
            Xml::AjouterElement(g, "AvecPauseDejeune", 2, -1, "", -1, true);
        }
    }
    return g;
}

std::int32_t GenreAffichageParPosition(std::int32_t DossierRessource, std::int32_t Affichage,
                                       std::int32_t Position, bool Editable) {
    const std::int32_t affichage = ChercherNoeudPublication(DossierRessource, "Affichage", Affichage);
    if (affichage == 0) return -1;
    // The position is widened to 64 bits so that adding a stored offset cannot overflow before the
    // range check.
    std::int64_t p = Position;
    // Editable kinds are counted from the stored offset PositionGenreEditable.
    if (Editable) p += LireParametrePublicationCardinal(affichage, "PositionGenreEditable", 0);
    if (!GestionDesSitesReplique()) {
        const std::int32_t site = ChercherNoeudPublication(affichage, "Genre", 10);
        // Without site management, the kind numbered 10 is hidden. A position at or after its
        // stored position moves one further on: with the site at 3, position 3 reads the kind at
        // 4.
        if (site != 0 && p >= LireParametrePublicationCardinal(site, "Position", 0)) ++p;
    }
    // Out-of-range positions answer -1 instead of wrapping in the cast.
    if (p < 0 || p > UINT32_MAX) return -1;
    const std::int32_t genre =
        ChercherNoeudPublicationParPosition(affichage, "Genre", static_cast<std::uint32_t>(p));
    if (genre == 0) return -1;
    return static_cast<std::int32_t>(LireParametrePublicationCardinal(genre, "NumeroGenre", 0));
}

std::int32_t NombreGenresAffichage(std::int32_t DossierRessource, std::int32_t Affichage) {
    const std::int32_t affichage = ChercherNoeudPublication(DossierRessource, "Affichage", Affichage);
    const auto n =
        static_cast<std::int32_t>(LireParametrePublicationCardinal(affichage, "NombreGenresEditable", 0));
    // The hidden site kind is taken out of the count, except when the count is already 0.
    return GestionDesSitesReplique() || n == 0 ? n : n - 1;
}

std::uint32_t LireGenreCouleurCours(std::int32_t DossierRessource) {
    const std::uint32_t g = LireParametrePublicationCardinal(DossierRessource, "GenreCouleurCours", 0);
    // Without site management, a course colour taken from kind 10 becomes 0.
    return g == 10 && !GestionDesSitesReplique() ? 0 : g;
}

void EcrireBaliseOuvrante(std::string& Sortie, std::string_view Nom) {
    Sortie += '<';
    Sortie += Nom;
    Sortie += ">\r\n";
}

void EcrireBaliseFermante(std::string& Sortie, std::string_view Nom) {
    Sortie += "</";
    Sortie += Nom;
    Sortie += ">\r\n";
}

void EcrireNoeudPublication(std::string& Sortie, std::string_view Nom, std::uint8_t Genre,
                            std::string_view Valeur) {
    Sortie += '<';
    Sortie += Nom;
    Sortie += " T=\"" + std::to_string(Genre) + "\">";
    // Strings and translated texts go in CDATA. Other kinds are appended as they are.
    if (Genre == gnChaine || Genre == gnTexteTraduit)
        EcrireCData(Sortie, Valeur);
    else
        Sortie += Valeur;
    Sortie += "</";
    Sortie += Nom;
    Sortie += ">\r\n";
}
