/*
 * Builds the resource lists that a request asks for and writes them as one LISTE node. It reads
 * the request, picks the rows (all rows of a kind, or only the diplomas or students reached
 * through one resource's courses), drops unpublished rows unless publication is forced, filters by
 * name prefix and labels the rows so that repeated codes or names stay distinguishable.
 * GenreRecherche 0 takes the path by code and 1 the path by name; any other value writes nothing.
 * Rows are read by record number through the row readers.
 */
#include "webserver/compose/liste_ressources.h"

#include <algorithm>

#include "platform/text/texte_locale.h"
#include "timetable/courses/relations/parcours_relations_cours.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/courses/vel_cours.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/ressource.h"
#include "timetable/students/eleve.h"
#include "timetable/students/relation_eleve.h"
#include "webserver/compose/outils_compose.h"
#include "webserver/spacesettings/noeuds_publication.h"

namespace {

// These are the least DIMENSIONLISTE values for the list by code and the list by name. A longer
// label raises the value.
constexpr std::size_t kDimensionParCode = 5;
constexpr std::size_t kDimensionParNom = 10;

TLigneListeRessource LigneRessource(std::uint32_t Numero, const TypeArticleRessource& Ligne) {
    TLigneListeRessource r;
    r.Numero = Numero;
    r.Code = Ligne.Code.Texte();
    r.Nom = Ligne.Nom.Texte();
    r.Prenom = Ligne.Prenom.Texte();
    // A resource counts as published through its Publie field.
    r.Publie = Ligne.Publie != 0;
    return r;
}

TLigneListeRessource LigneEleve(std::uint32_t Numero, const TypeArticleEleve& Ligne) {
    TLigneListeRessource r;
    r.Numero = Numero;
    r.Code = Ligne.CodeEleve.Texte();
    r.Nom = Ligne.Nom.Texte();
    r.Prenom = Ligne.Prenom.Texte();
    r.Naissance = DateNaissanceEleve(Ligne);
    // A student counts as published through IndicateurEleve3.
    r.Publie = Ligne.IndicateurEleve3 != 0;
    return r;
}

TypeGenreRessource GenreDeListe(std::uint32_t Genre) {
    // Every genre other than teachers and diplomas maps to rooms. Students never reach this
    // function, because LignesDuGenre handles them first.
    return Genre == kListeEnseignants ? GR_Enseignant : Genre == kListeDiplomes ? GR_Diplome : GR_Salle;
}

std::vector<TLigneListeRessource> LignesRessources(const std::vector<std::uint32_t>& Numeros) {
    std::vector<TLigneListeRessource> lignes;
    const TLecteurLignes<TypeArticleRessource> lecteur = URessource::Lecteur();
    for (std::uint32_t n : Numeros)
        if (const TypeArticleRessource* l = lecteur.Ligne(n)) lignes.push_back(LigneRessource(n, *l));
    return lignes;
}

std::vector<TLigneListeRessource> LignesEleves(const std::vector<std::uint32_t>& Numeros) {
    std::vector<TLigneListeRessource> lignes;
    const TLecteurLignes<TypeArticleEleve> lecteur = UEleve::Lecteur();
    for (std::uint32_t n : Numeros)
        if (const TypeArticleEleve* l = lecteur.Ligne(n)) lignes.push_back(LigneEleve(n, *l));
    return lignes;
}

// Students in code order: the students table has no key on the code, so the rows of key 2 are sorted by
// code, rows of one code keeping that order; each student once.
std::vector<TLigneListeRessource> ElevesParCode(std::vector<std::uint32_t> Numeros) {
    std::sort(Numeros.begin(), Numeros.end());
    // The numbers are sorted and made unique, so a student reached twice appears once. Because the
    // list is first ordered by number, the stable sort below leaves students of one code in
    // record-number order.
    Numeros.erase(std::unique(Numeros.begin(), Numeros.end()), Numeros.end());
    std::vector<TLigneListeRessource> lignes = LignesEleves(Numeros);
    std::stable_sort(lignes.begin(), lignes.end(),
                     [](const TLigneListeRessource& a, const TLigneListeRessource& b) {
                         // Codes are compared with the locale's text comparison, not byte by byte.
                         return plateforme::ComparerTexteLocale(a.Code, b.Code) < 0;
                     });
    return lignes;
}

// The rows of a kind in the walk's order (kinds 0, 1, 3: resources; 2: students by name, first name, birth,
// or by code).
std::vector<TLigneListeRessource> LignesDuGenre(std::uint32_t Genre, bool ParCode) {
    if (Genre == kListeEleves) {
        // Students by code start from the key on name, first name and birth date and are then
        // reordered by code.
        if (ParCode) return ElevesParCode(ElevesParCle(kCleEleveNomPrenomNaissance));
        return LignesEleves(ElevesParCle(kCleEleveNomPrenomNaissance));
    }
    const TypeGenreRessource genre = GenreDeListe(Genre);
    // Resources come already in code or name order from the search routines.
    return LignesRessources(ParCode ? RessourcesGenreParCode(genre) : RessourcesGenreParNom(genre));
}

struct TRequeteListe {
    std::uint32_t Genre = 0;
    std::uint32_t NumeroRessource = 0;
    std::string Filtre;
    bool Forcee = false;
};

TRequeteListe LireRequete(pugi::xml_node Requete, int Espace) {
    // The failure flag is shared by all four reads and never checked, so each parameter falls back
    // to its empty value on its own.
    bool echec = false;  // a missing or mistyped parameter reads as 0, False or empty
    TRequeteListe r;
    r.Genre = Xml::LireCardinal(Requete, "GenreRessource", echec);
    r.NumeroRessource = Xml::LireCardinal(Requete, "NumeroRessource", echec);
    r.Filtre = Xml::LireChaine(Requete, "NomRessource", echec);
    // Forced publication only for the teachers' list of the teachers' space.
    r.Forcee = Xml::LireBooleen(Requete, "AvecPublicationForcee", echec) && Espace == 0 &&
               r.Genre == kListeEnseignants;
    return r;
}

// The list is restricted to the logged-in teacher's diplomas (or their students).
bool ListeRestreinte(const TRequeteListe& R, int Espace, const char* Filtre) {
    // The restriction applies only in space 0, with a resource number given, and only to the lists
    // of diplomas or students.
    if (Espace != 0 || R.NumeroRessource == 0 || (R.Genre != kListeDiplomes && R.Genre != kListeEleves))
        return false;
    const std::int32_t espace = ChercherNoeudPublication(0, "Espace", 0);
    if (espace == 0) return false;
    const std::int32_t onglet =
        ChercherNoeudPublicationParPosition(espace, "Onglet", R.Genre == kListeDiplomes ? 2 : 3);
    if (onglet == 0) return false;
    // The list is restricted when the tab's named flag (FiltreEditable or AvecFiltre) is set and
    // its Actif flag is not set.
    return LireParametrePublicationBooleen(onglet, Filtre, 0) &&
           !LireParametrePublicationBooleen(onglet, "Actif", 0);
}

std::string Joindre(const std::vector<TEntreeListeRessource>& Entrees, bool Libelles) {
    std::string s;
    for (std::size_t i = 0; i < Entrees.size(); ++i) {
        // Labels and numbers are joined in the same order with "!!", so the i-th label belongs to
        // the i-th number. For example, the entries ("A", 3) and ("B", 7) give NOM "A!!B" and
        // NUMERO "3!!7".
        if (i != 0) s += "!!";
        s += Libelles ? Entrees[i].Libelle : std::to_string(Entrees[i].Numero);
    }
    return s;
}

void AjouterListeRessources(pugi::xml_node Parent, const std::vector<TEntreeListeRessource>& Entrees,
                            std::size_t Minimum, std::string_view Filtre, std::int32_t Recherche) {
    std::size_t dimension = Minimum;
    for (const auto& e : Entrees)
        dimension = std::max(dimension, e.Libelle.size());
    pugi::xml_node liste = Xml::AjouterNoeud(Parent, "LISTE");
    Xml::AjouterEntier(liste, "DIMENSIONLISTE", static_cast<std::int32_t>(dimension));
    Xml::AjouterChaine(liste, "NOM", Joindre(Entrees, true));
    Xml::AjouterChaine(liste, "NUMERO", Joindre(Entrees, false));
    // The filter and the search kind are echoed back with the list.
    Xml::AjouterChaine(liste, "ANOMRESSOURCE", Filtre);
    Xml::AjouterEntier(liste, "ANUMEROGENRERECHERCHE", Recherche);
}

std::string Entre(std::string_view Texte, std::string_view Dedans) {
    std::string s(Texte);
    s += " (";
    s += Dedans;
    s += ')';
    return s;
}

// A diploma's or room's label when its name repeats: name, first name and, when there is one, the code.
std::string LibelleNomComplet(const TLigneListeRessource& L) {
    const std::string complet = L.Nom + " " + L.Prenom;
    // Without a code the label is "Nom Prenom"; with one it is "Nom Prenom (Code)".
    return L.Code.empty() ? complet : Entre(complet, L.Code);
}

}  // namespace

bool FiltreNomRessource(std::string_view Texte, std::string_view Filtre) {
    // An empty text or an empty filter never matches, and "*" matches any non-empty text.
    // Otherwise the filter must be a prefix under the locale comparison: "DUP" matches "DUPONT",
    // while "DUPONTS" fails on length alone.
    if (Texte.empty() || Filtre.empty()) return false;
    if (Filtre == "*") return true;
    if (Texte.size() < Filtre.size()) return false;
    return plateforme::ComparerTexteLocale(Texte.substr(0, Filtre.size()), Filtre) == 0;
}

std::vector<TEntreeListeRessource> EtiquetterListeParCode(const std::vector<TLigneListeRessource>& Lignes,
                                                          std::string_view Filtre, bool Forcee) {
    std::vector<TEntreeListeRessource> entrees;
    std::string precedent;
    for (std::size_t i = 0; i < Lignes.size(); ++i) {
        const TLigneListeRessource& l = Lignes[i];
        // Unpublished rows are dropped unless the list is forced.
        if (!l.Publie && !Forcee) continue;
        // A row without a code matches only "*", which shows every row: it is named by its name.
        if (l.Code.empty()) {
            if (Filtre != "*" || l.Nom.empty()) continue;
            entrees.push_back({l.Prenom.empty() ? l.Nom : l.Nom + " " + l.Prenom, l.Numero});
            // Clearing the previous code means that a coded row after this one counts as the first
            // of its code.
            precedent.clear();
            continue;
        }
        if (!FiltreNomRessource(l.Code, Filtre)) continue;
        const std::string complet = Entre(l.Code, l.Nom + " " + l.Prenom);
        std::string libelle;
        if (l.Code != precedent) {
            libelle = l.Code;
            // The first row of a code shows the code alone, unless the next row in Lignes shares
            // it; then it shows the full form. The next row is checked before it is known whether
            // that row is kept. For example, the codes A1, A1, B2 give "A1 (X Y)", "A1 (Z W)" and
            // "B2".
            if (i + 1 < Lignes.size() && Lignes[i + 1].Code == l.Code) libelle = complet;
        } else {
            // Later rows of the same code show the full form, or the code alone when both the name
            // and the first name are empty.
            libelle = l.Nom.empty() && l.Prenom.empty() ? l.Code : complet;
        }
        entrees.push_back({std::move(libelle), l.Numero});
        precedent = l.Code;
    }
    return entrees;
}

std::vector<TEntreeListeRessource> EtiquetterListeParNom(std::uint32_t GenreListe,
                                                         const std::vector<TLigneListeRessource>& Lignes,
                                                         std::string_view Filtre, bool Forcee) {
    std::vector<TEntreeListeRessource> entrees;
    std::string nomPrecedent;
    std::string completPrecedent;
    // Teachers and students are labelled as persons, while diplomas and rooms take the other
    // branch.
    const bool personnes = GenreListe == kListeEnseignants || GenreListe == kListeEleves;
    // The third form of a person's label: the code for a teacher (none when empty), the birth date for a
    // student.
    const auto distinct = [GenreListe](const TLigneListeRessource& L, const std::string& Complet) {
        if (GenreListe == kListeEleves) return Entre(Complet, L.Naissance);
        return L.Code.empty() ? Complet : Entre(Complet, L.Code);
    };
    for (std::size_t i = 0; i < Lignes.size(); ++i) {
        const TLigneListeRessource& l = Lignes[i];
        // Rows are filtered on the name, and a skipped row does not update either previous value.
        if ((!l.Publie && !Forcee) || !FiltreNomRessource(l.Nom, Filtre)) continue;
        const TLigneListeRessource* suivante = i + 1 < Lignes.size() ? &Lignes[i + 1] : nullptr;
        std::string libelle;
        if (personnes) {
            const std::string complet = l.Nom + " " + l.Prenom;
            const bool doublon = l.Nom == nomPrecedent && complet == completPrecedent;
            if (!doublon && suivante != nullptr && suivante->Nom == l.Nom) {
                const bool memeComplet = suivante->Nom + " " + suivante->Prenom == complet;
                // When the next row shares the name, the full name is used, and the third form is
                // added if the full name repeats too. For example, two rows "DUPONT Marie" with
                // codes D1 and D2 give "DUPONT Marie (D1)", and then the last branch gives "DUPONT
                // Marie (D2)".
                libelle = memeComplet ? distinct(l, complet) : complet;
            } else if (l.Nom != nomPrecedent) {
                // A student is named with his first name whenever his row carries one.
                libelle = GenreListe == kListeEleves && !l.Prenom.empty() ? complet : l.Nom;
            } else if (complet != completPrecedent) {
                libelle = complet;
            } else {
                libelle = distinct(l, complet);
            }
            completPrecedent = complet;
        } else {
            libelle = l.Nom != nomPrecedent ? l.Nom : LibelleNomComplet(l);
            // A diploma or room name shared with the previous kept row or with the next row in
            // Lignes switches to the full label.
            if (suivante != nullptr && suivante->Nom == l.Nom) libelle = LibelleNomComplet(l);
        }
        nomPrecedent = l.Nom;
        entrees.push_back({std::move(libelle), l.Numero});
    }
    return entrees;
}

void DiplomesDesCoursDeRessource(std::uint32_t Ressource, std::vector<std::uint32_t>& Diplomes) {
    // The output is cleared first, so any earlier contents are dropped.
    Diplomes.clear();
    const TLecteurLignes<TypeArticleRelationCours> lecteur = VelRelationCours::Lecteur();
    std::vector<std::uint32_t> relations;
    RelationsDeRessource(Ressource, relations);
    std::vector<std::uint32_t> cours;
    for (std::uint32_t r : relations)
        if (const TypeArticleRelationCours* l = lecteur.Ligne(r)) cours.push_back(l->Cours);
    std::sort(cours.begin(), cours.end());
    // Courses are made unique, so a course reached through several relations is walked once.
    cours.erase(std::unique(cours.begin(), cours.end()), cours.end());
    for (std::uint32_t c : cours) {
        RelationsDuCours(c, relations);
        for (std::uint32_t r : relations) {
            const TypeArticleRelationCours* l = lecteur.Ligne(r);
            if (l == nullptr) continue;
            if (l->GenreRessource != GR_Diplome && l->GenreRessource != GR_Partie &&
                l->GenreRessource != GR_Option)
                continue;
            // Only diploma, part and option relations count, each through the resource it is
            // attached to. An attachment of 0 adds nothing.
            const std::uint32_t diplome = RessourceDeRattachement(l->Ressource);
            if (diplome != 0) Diplomes.push_back(diplome);
        }
    }
    std::sort(Diplomes.begin(), Diplomes.end());
    // The diplomas come back sorted by number with no repeats.
    Diplomes.erase(std::unique(Diplomes.begin(), Diplomes.end()), Diplomes.end());
}

void ElevesDesDiplomesDeRessource(std::uint32_t Ressource, std::vector<std::uint32_t>& Eleves) {
    Eleves.clear();
    std::vector<std::uint32_t> diplomes;
    DiplomesDesCoursDeRessource(Ressource, diplomes);
    for (std::uint32_t d : diplomes) {
        const std::vector<std::uint32_t> eleves = ElevesRessource(GR_Diplome, d);
        // A student in two of the diplomas is appended twice. The path by code removes such
        // repeats in ElevesParCode, while the path by name keeps them as they are.
        Eleves.insert(Eleves.end(), eleves.begin(), eleves.end());
    }
}

namespace {

// The rows of a restricted list: the diplomas of the resource's courses, or their students (in code order
// for a list by code).
std::vector<TLigneListeRessource> LignesListeRestreinte(const TRequeteListe& r, bool ParCode) {
    std::vector<std::uint32_t> numeros;
    if (r.Genre == kListeDiplomes) {
        DiplomesDesCoursDeRessource(r.NumeroRessource, numeros);
        return LignesRessources(numeros);
    }
    ElevesDesDiplomesDeRessource(r.NumeroRessource, numeros);
    return ParCode ? ElevesParCode(std::move(numeros)) : LignesEleves(numeros);
}

}  // namespace

void ComposerListeRessourcesParCode(pugi::xml_node Requete, pugi::xml_node Parent, int Espace) {
    const TRequeteListe r = LireRequete(Requete, Espace);
    std::vector<TEntreeListeRessource> entrees;
    // A genre above kListeSalles gives no entries, but an empty LISTE node is still written.
    if (r.Genre <= kListeSalles) {
        std::vector<TLigneListeRessource> lignes;
        if (ListeRestreinte(r, Espace, "FiltreEditable")) {
            lignes = LignesListeRestreinte(r, true);
        } else {
            lignes = LignesDuGenre(r.Genre, true);
        }
        entrees = EtiquetterListeParCode(lignes, r.Filtre, r.Forcee);
    }
    // The search kind written back is 0 on this path and 1 on the path by name.
    AjouterListeRessources(Parent, entrees, kDimensionParCode, r.Filtre, 0);
}

void ComposerListeRessourcesParNom(pugi::xml_node Requete, pugi::xml_node Parent, int Espace) {
    const TRequeteListe r = LireRequete(Requete, Espace);
    std::vector<TEntreeListeRessource> entrees;
    if (r.Genre <= kListeSalles) {
        std::vector<TLigneListeRessource> lignes;
        if (ListeRestreinte(r, Espace, "AvecFiltre")) {
            lignes = LignesListeRestreinte(r, false);
        } else {
            lignes = LignesDuGenre(r.Genre, false);
        }
        entrees = EtiquetterListeParNom(r.Genre, lignes, r.Filtre, r.Forcee);
    }
    AjouterListeRessources(Parent, entrees, kDimensionParNom, r.Filtre, 1);
}

void ComposerListeRessources(const TVueReplique&, pugi::xml_node Requete, pugi::xml_node Parent, int Espace) {
    bool echec = false;
    const std::uint32_t recherche = Xml::LireCardinal(Requete, "GenreRecherche", echec);
    // Any search kind other than 0 or 1 leaves Parent unchanged.
    if (recherche == 0)
        ComposerListeRessourcesParCode(Requete, Parent, Espace);
    else if (recherche == 1)
        ComposerListeRessourcesParNom(Requete, Parent, Espace);
}
