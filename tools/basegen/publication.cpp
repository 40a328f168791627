// The builder's minimal web publication tree (.PSI): the folders and values the web spaces need to open,
// each node as its default-tree definition leaves it (value = default value, not modified).
#include <cstdio>

#include "constructeur_interne.h"

namespace basegen {

namespace {

std::string TexteCouleur(std::uint32_t couleur) {
    // A colour value 0x00BBGGRR as "#RRGGBB".
    char texte[8];
    std::snprintf(texte, sizeof texte, "#%02X%02X%02X", couleur & 0xFF, (couleur >> 8) & 0xFF,
                  (couleur >> 16) & 0xFF);
    return texte;
}

enum GenreNoeud : std::uint8_t {
    kDossier = 0,
    kCardinal = 1,
    kBooleen = 2,
    kTexte = 3,
    kCouleur = 4,
    kDomaine = 8,
    kTraduit = 9
};

}  // namespace

void TConstructeur::ArbrePublication() {
    std::int32_t dernier = 0;
    const auto noeud = [&](std::int32_t parent, const char* nom, std::int32_t indice, std::uint8_t genre,
                           const std::string& valeur, std::uint8_t actif = 1) {
        const std::int32_t numero = ++dernier;
        Unique(tPSI, 3, std::to_string(parent) + ',' + MinusculesCP1252(nom) + ',' + std::to_string(indice),
               nullptr, "(parent, nom, indice)");
        TRangee r = Nouvelle(tPSI);
        r.Entier(0, "noeud", numero);
        r.Entier(4, "parent", parent);
        r.Texte(8, 30, "nom", nom);
        r.Entier(40, "indice", indice);
        r.Texte(44, 255, "valeur", valeur);
        r.Texte(300, 255, "valeurDefaut", valeur);
        r.Octet(556, "genre", genre);
        r.Octet(557, "actif", actif);
        r.Octet(558, "modifie", 0);
        Inserer(r, "", "", nullptr);
        Relever(tPSI, numero);
        return numero;
    };
    const std::string vrai = "vrai", faux = "faux";

    const std::int32_t divers = noeud(0, "Divers", 0, kDossier, "");
    noeud(divers, "NomEtablissement", 0, kTexte, base_.etablissement);

    const std::int32_t accueil = noeud(0, "PageAccueil", 0, kDossier, "");
    // The texts the default tree takes from the translation module are stored as that tree stores them: plain
    // texts (CP1252) holding the French translation, never the translation key.
    noeud(accueil, "TexteIntroductif", 0, kTexte,
          "Bienvenue sur les emplois du temps de l'\xE9tablissement. Choisissez votre espace.");
    noeud(accueil, "Entete.CouleurFond", 0, kCouleur, TexteCouleur(0x000099));
    noeud(accueil, "Corps.CouleurFond", 0, kCouleur, TexteCouleur(0xFFFFFF));
    static const char* const nomsEspaces[3] = {"Espace enseignants", "Espace \xE9tudiants",
                                               "Espace invit\xE9s"};
    static const std::uint32_t textesAcces[3] = {0x031F63, 0x570F34, 0x10531F};
    for (int i = 0; i < 3; ++i) {
        const std::int32_t acces = noeud(accueil, "AccesEspace", i, kDossier, "");
        noeud(acces, "NumeroGenreEspace", 0, kCardinal, std::to_string(i));
        noeud(acces, "NomEspace", 0, kTexte, nomsEspaces[i]);
        noeud(acces, "CouleurTexte", 0, kCouleur, TexteCouleur(textesAcces[i]));
    }

    static const std::uint32_t fonds[3] = {0xBADBFD, 0xFFCCCC, 0xD5F2CE};
    static const std::uint32_t textes[3] = {0x031E63, 0x570F34, 0x10531F};
    static const int onglets[3] = {5, 4, 4};
    std::int32_t espaces[3] = {};
    for (int i = 0; i < 3; ++i) {
        const std::int32_t espace = noeud(0, "Espace", i, kDossier, "");
        espaces[i] = espace;
        noeud(espace, "CouleurFond", 0, kCouleur, TexteCouleur(fonds[i]));
        noeud(espace, "CouleurTexte", 0, kCouleur, TexteCouleur(textes[i]));
        noeud(espace, "NumeroGenreEspace", 0, kCardinal, std::to_string(i));
        if (i < 2) noeud(espace, "NumeroGenreRessource", 0, kCardinal, i == 0 ? "0" : "2");
        noeud(espace, "EnteteNom", 0, kTexte, nomsEspaces[i]);
        noeud(espace, "AvecRecherche", 0, kBooleen, vrai);
        noeud(espace, "AfficherOnglets", 0, kBooleen, vrai);
        noeud(espace, "AvecIdentification", 0, kBooleen, i == 0 ? vrai : faux);
        noeud(espace, "NombreOnglets", 0, kCardinal, std::to_string(onglets[i]));
    }

    const std::int32_t planning = noeud(0, "PlanningGeneral", 0, kDossier, "");
    noeud(planning, "ConserverNumerosCalendaires", 0, kBooleen, vrai);
    noeud(planning, "PeriodeConsultation", 0, kDomaine, std::string(52, '1'));

    // What a course shows in the timetables and on its card, per resource kind (teachers, diplomas, students,
    // rooms): the list display offered, the subject's label, civilities and long room labels; the three
    // displays (simple list, card, detailed list; the card's folder inactive as in the default tree) with
    // their eleven content kinds, the teachers, diplomas and rooms lines leaving out the displayed resource.
    const auto interrupteurs = [&](std::int32_t parent) {
        noeud(parent, "VisualiserCodeMatiere", 0, kBooleen, faux, 0);
        noeud(parent, "VisualiserLibelleMatiere", 0, kBooleen, vrai, 0);
        noeud(parent, "GenreCouleurCours", 0, kCardinal, "0", 0);
        noeud(parent, "AfficherEnseignantCivilite", 0, kBooleen, vrai, 0);
        noeud(parent, "AfficherSalleLibelleLong", 0, kBooleen, vrai, 0);
    };
    for (int k = 0; k < 4; ++k) {
        const std::int32_t r = noeud(0, "Ressource", k, kDossier, "");
        noeud(r, "AvecAffichageEnListe", 0, kBooleen, vrai);
        interrupteurs(r);
        static const int nombres[3] = {10, 10, 9}, positions[3] = {0, 0, 1};
        for (int a = 0; a < 3; ++a) {
            const std::int32_t affichage = noeud(r, "Affichage", a, kDossier, "", a != 1 ? 1 : 0);
            noeud(affichage, "NumeroAffichage", 0, kCardinal, std::to_string(a));
            noeud(affichage, "NombreGenresEditable", 0, kCardinal, std::to_string(nombres[a]));
            noeud(affichage, "PositionGenreEditable", 0, kCardinal, std::to_string(positions[a]));
            if (a == 2) {
                noeud(affichage, "AfficherCoursNonPlace", 0, kBooleen, vrai);
                interrupteurs(affichage);
            }
            // The card's lines at positions 1 to "NombreGenresEditable": the subject first, the sites last
            // (kind 9 is not used and stays past them).
            for (int g = 0; g <= 10; ++g) {
                const std::int32_t genre = noeud(affichage, "Genre", g, kDossier, "");
                noeud(genre, "Position", 0, kCardinal, std::to_string(g < 9 ? g + 1 : g == 10 ? 10 : 11));
                noeud(genre, "NumeroGenre", 0, kCardinal, std::to_string(g));
                if (g >= 1 && g <= 3) noeud(genre, "Autre", 0, kBooleen, vrai);
            }
        }
    }

    // The tabs of the spaces ("Onglet"[Numero] at its Position): in the teachers' space the personal folder
    // (my timetable, unavailability entry, account), the diplomas and the rooms, the rooms' tab protected by
    // the password "salles"; in the students' and guests' spaces and on the direct pages the four searches.
    const auto onglet = [&](std::int32_t parent, std::int32_t numero, int position, bool motDePasse = false) {
        const std::int32_t o = noeud(parent, "Onglet", numero, kDossier, "");
        noeud(o, "Position", 0, kCardinal, std::to_string(position));
        noeud(o, "Numero", 0, kCardinal, std::to_string(numero));
        noeud(o, "Actif", 0, kBooleen, vrai);
        noeud(o, "AvecMotDePasse", 0, kBooleen, motDePasse ? vrai : faux);
        if (motDePasse) noeud(o, "MotDePasse", 0, kTexte, "salles");
        return o;
    };
    const std::int32_t personnel = onglet(espaces[0], 0, 0);
    onglet(personnel, 0, 0);
    onglet(personnel, 6, 1);
    onglet(personnel, 1, 2);
    onglet(espaces[0], 3, 2);
    onglet(espaces[0], 5, 4, true);
    for (int i = 1; i < 3; ++i)
        for (int k = 0; k < 4; ++k)
            onglet(espaces[i], 2 + k, k);
    const std::int32_t directes = noeud(0, "Espace", 4, kDossier, "");
    noeud(directes, "NumeroGenreEspace", 0, kCardinal, "4");
    const int ordre[4] = {2, 3, 5, 4};
    for (int k = 0; k < 4; ++k)
        onglet(directes, ordre[k], k);
}

}  // namespace basegen
