/*
 * Lookups, reads by record number and walks over the resources table. The reads by number go
 * through URessource::Lecteur() and leave the current row alone, while ChercherSurCle and
 * TrouverParNumero move it. The walks by kind first collect record numbers from key 9 or 12 in
 * RessourcesDuGenre. Visiter then makes each of those rows current in turn, under a
 * TGardeRessource that saves the current row and reads it back when the walk ends, even on an
 * early stop. The room walk by site uses XiParcourir with a filter instead. The last routines are
 * walk routines that feed number lists and sets.
 */
#include "timetable/resources/recherche_ressources.h"

#include <cstring>
#include <utility>
#include <vector>

#include "dataengines/xi/appel_routine.h"
#include "dataengines/xi/xi.h"
#include "foundation/containers/ensemble.h"
#include "timetable/base/unite_table.h"
#include "timetable/partitions/vel_relation_ressource.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/civilites.h"
#include "timetable/resources/services_ressources.h"

namespace {

// Saves the current row and reads it again on leaving.
class TGardeRessource {
  public:
    // The restore sits in the destructor, so every return path, including a routine's early stop,
    // puts the saved row back.
    TGardeRessource() { SauverRessourceCourante(); }
    ~TGardeRessource() { RestaurerRessourceCourante(); }
    // Copying is deleted so that each save is matched by exactly one restore.
    TGardeRessource(const TGardeRessource&) = delete;
    TGardeRessource& operator=(const TGardeRessource&) = delete;
};

// The record numbers of kind Genre in the order of Cle (9: name, 12: code), the first one left out.
std::vector<std::uint32_t> RessourcesDuGenre(TypeGenreRessource Genre, std::int32_t Cle) {
    // The image has only Genre set, so the read starts at the kind's first row in key Cle. The
    // loop breaks at the first row of another kind and drops the first row read: kind-1 rows in
    // name order 4, 12, 9 give {12, 9}.
    std::vector<std::uint32_t> numeros;
    TypeArticleRessource image{};
    image.Genre = Genre;
    bool premier = true;
    for (const TLigneLue<TypeArticleRessource> r : URessource::Lecteur().Depuis(Cle, image)) {
        if (r->Genre != Genre) break;
        if (!premier) numeros.push_back(r.Numero);
        premier = false;
    }
    return numeros;
}

// A null routine or an unloaded table answers 0 with nothing visited. A record that can no longer
// be read is skipped. The first non-zero answer stops the walk and is returned, and the guard
// restores the row.
std::uint8_t Visiter(const std::vector<std::uint32_t>& Numeros, TypeRoutineRessource Routine, void* Donnee) {
    if (Routine == nullptr || URessource::Table == nullptr) return 0;
    TGardeRessource garde;
    for (std::uint32_t numero : Numeros) {
        if (!XiLireNumero(URessource::Table, numero)) continue;
        if (const std::uint8_t r = Routine(Donnee); r != 0) return r;
    }
    return 0;
}

}  // namespace

bool ChercherRessourceParNumeroReseau(std::uint32_t Numero) {
    return URessource::TrouverParNumero(Numero);
}

bool ChercherRessourceParNumeroEtGenre(std::uint32_t Numero, TypeGenreRessource Genre) {
    // Puts the kind and the Numero into the row buffer as the search values for key 10.
    return ChercherSurCle(URessource::Table, 10, [Numero, Genre] {
        URessource::Ligne()->Genre = Genre;
        URessource::Ligne()->Numero = static_cast<std::int32_t>(Numero);
    });
}

std::uint32_t NumeroRessourceDeGenre(std::uint32_t Numero, TypeGenreRessource Genre) {
    // Groups, rooms and kinds out of range answer 0 without a search.
    if (Genre == GR_Groupe || Genre == GR_Salle || Genre >= kNombreGenresRessources) return 0;
    if (URessource::Table == nullptr) return 0;
    TypeArticleRessource image{};
    image.Genre = Genre;
    image.Numero = static_cast<std::int32_t>(Numero);
    // The read's Numero is the record number found, 0 when no row matches.
    return URessource::Lecteur().Premiere(10, image).Numero;
}

std::int32_t NumeroReseauRessource(std::uint32_t Enregistrement) {
    if (URessource::Table == nullptr || Enregistrement == 0) return 0;
    // Reads without a position; a null row means the record does not exist.
    const TypeArticleRessource* l = URessource::Lecteur().Ligne(Enregistrement);
    return l != nullptr ? l->Numero : 0;
}

bool ChercherRessourceParNumero(std::uint32_t NumeroExterne) {
    return ChercherSurCle(URessource::Table, 6,
                          [NumeroExterne] { URessource::Ligne()->NumeroExterne = NumeroExterne; });
}

std::uint32_t RessourceParNumeroExterne(std::uint32_t NumeroExterne) {
    if (URessource::Table == nullptr) return 0;
    TypeArticleRessource image{};
    image.NumeroExterne = NumeroExterne;
    return URessource::Lecteur().Premiere(6, image).Numero;
}

TypeGenreRessource GenreDeRessource(std::uint32_t Enregistrement) {
    if (URessource::Table == nullptr || Enregistrement == 0) return 0;
    const TypeArticleRessource* l = URessource::Lecteur().Ligne(Enregistrement);
    return l != nullptr ? l->Genre : 0;
}

bool RessourceExiste(std::uint32_t Enregistrement) {
    if (URessource::Table == nullptr || Enregistrement == 0) return false;
    return URessource::Lecteur().Ligne(Enregistrement) != nullptr;
}

std::uint32_t DiplomeDeRessource(std::uint32_t Enregistrement) {
    if (URessource::Table == nullptr || Enregistrement == 0) return 0;
    const TypeArticleRessource* l = URessource::Lecteur().Ligne(Enregistrement);
    return l != nullptr ? DiplomeDeLigneRessource(Enregistrement, *l) : 0;
}

namespace {

bool EstLigneSalleMultiple(const TypeArticleRessource& L) {
    // A room counts as multiple only when NombreSalles is above 1, so 0 and 1 both mean a single
    // room.
    return L.Genre == GR_Salle && L.NombreSalles > 1;
}

// Teachers and rooms always use the entered headcount. Other kinds except groups use it while the
// computed-headcount parameter is 0. Otherwise a non-zero entered value wins while the priority
// parameter is 0: a group with entered 28 and computed 30 gives 28, or 30 when that parameter is
// set or the entered value is 0.
std::int32_t EffectifDeLigne(const TypeArticleRessource& L) {
    if (L.Genre == GR_Enseignant || L.Genre == GR_Salle) return L.EffectifSaisi;
    if (L.Genre != GR_Groupe && ParametreBaseRessources(kParametreEffectifCalcule) == 0)
        return L.EffectifSaisi;
    if (L.EffectifSaisi != 0 && ParametreBaseRessources(kParametreEffectifSaisiPrioritaire) == 0)
        return L.EffectifSaisi;
    return L.EffectifCalcule;
}

// The name of the civility of record Civilite as TexteCiviliteRessources gives it (the civility of the
// record's number), read without a position.
std::string NomCiviliteLu(std::uint32_t Civilite) {
    namespace cc = champs_civilite;
    if (Civilite == 0 || UniteCivilites::Table == nullptr) return {};
    const auto* ligne = UniteCivilites::Lecteur().Ligne(Civilite);
    if (ligne == nullptr) return {};
    // Copies only the civility row's Numero into a blank image. A Numero of 0 gives an empty name
    // without a search; any other is looked up as the first row on CleNumero, and its name is
    // read.
    TOctetsLigne<cc::TailleLigne> image{};
    std::memcpy(image.Octets + cc::Numero, ligne->Octets + cc::Numero, 4);
    std::uint32_t numero = 0;
    std::memcpy(&numero, image.Octets + cc::Numero, 4);
    if (numero == 0) return {};
    const auto civilite = UniteCivilites::Lecteur().Premiere(cc::CleNumero, image);
    return civilite ? reference::LireChaine(civilite->Octets, cc::Nom, cc::LongueurNom) : std::string();
}

}  // namespace

bool EstSalleMultiple() {
    // Checks that a record is current before reading the row buffer.
    return URessource::Table != nullptr && XiNumeroCourant(URessource::Table) != 0 &&
           EstLigneSalleMultiple(*URessource::Ligne());
}

bool EstSalleMultiple(std::uint32_t Ressource) {
    if (URessource::Table == nullptr || Ressource == 0) return false;
    const TypeArticleRessource* l = URessource::Lecteur().Ligne(Ressource);
    return l != nullptr && EstLigneSalleMultiple(*l);
}

std::int32_t EffectifRessource() {
    if (URessource::Table == nullptr) return 0;
    return EffectifDeLigne(*URessource::Ligne());
}

std::int32_t EffectifRessource(std::uint32_t Ressource) {
    if (URessource::Table == nullptr || Ressource == 0) return 0;
    const TypeArticleRessource* l = URessource::Lecteur().Ligne(Ressource);
    return l != nullptr ? EffectifDeLigne(*l) : 0;
}

void LibelleCiviliteRessource(std::string& Texte) {
    Texte.clear();
    // Only teachers get a civility; for every other kind Texte stays empty.
    if (URessource::Table == nullptr || URessource::Ligne()->Genre != GR_Enseignant) return;
    Texte = TexteCiviliteRessources(static_cast<std::uint32_t>(URessource::Ligne()->Civilite));
}

void LibelleCiviliteRessource(std::uint32_t Ressource, std::string& Texte) {
    Texte.clear();
    if (URessource::Table == nullptr || Ressource == 0) return;
    const TypeArticleRessource* l = URessource::Lecteur().Ligne(Ressource);
    if (l == nullptr || l->Genre != GR_Enseignant) return;
    Texte = NomCiviliteLu(static_cast<std::uint32_t>(l->Civilite));
}

void MotDePasseRessource(bool Masque, std::string& Texte) {
    Texte.clear();
    if (URessource::Table == nullptr) return;
    const std::string m = URessource::Ligne()->MotDePasse.Texte();
    // The mask keeps the length: "abc" gives "***".
    Texte = Masque ? std::string(m.size(), '*') : m;
}

void MotDePasseRessource(std::uint32_t Ressource, bool Masque, std::string& Texte) {
    Texte.clear();
    if (URessource::Table == nullptr || Ressource == 0) return;
    const TypeArticleRessource* l = URessource::Lecteur().Ligne(Ressource);
    if (l == nullptr) return;
    const std::string m = l->MotDePasse.Texte();
    Texte = Masque ? std::string(m.size(), '*') : m;
}

std::vector<std::uint32_t> RessourcesGenreParNom(TypeGenreRessource Genre) {
    return RessourcesDuGenre(Genre, 9);
}

std::vector<std::uint32_t> RessourcesGenreParCode(TypeGenreRessource Genre) {
    return RessourcesDuGenre(Genre, 12);
}

std::uint8_t ParcourirRessourcesGenreParNom(TypeGenreRessource Genre, TypeRoutineRessource Routine,
                                            void* Donnee) {
    return Visiter(RessourcesDuGenre(Genre, 9), Routine, Donnee);
}

std::uint8_t ParcourirRessourcesGenreParCode(TypeGenreRessource Genre, TypeRoutineRessource Routine,
                                             void* Donnee) {
    return Visiter(RessourcesDuGenre(Genre, 12), Routine, Donnee);
}

namespace {

struct TMarcheMethode {
    TMethode Methode;
    void* Donnee;
    std::uint8_t Resultat = 0;
};

// Narrows the method's answer to 8 bits and keeps it in Resultat as well as returning it to
// Visiter.
std::uint8_t AppelerMethode(void* Donnee) {
    auto* m = static_cast<TMarcheMethode*>(Donnee);
    m->Resultat = static_cast<std::uint8_t>(m->Methode(m->Donnee));
    return m->Resultat;
}

}  // namespace

// The routine is wrapped twice. TAdaptateur turns the (routine, data) pair into a method call
// through TAppelRoutine, and AppelerMethode calls that method for each row Visiter makes current,
// in name order. Both argument and marche outlive the walk because Visiter runs before they go out
// of scope.
std::uint8_t ParcourirRessourcesParGenre(TypeGenreRessource Genre, TypeRoutineRessource Routine,
                                         void* Donnee) {
    if (Routine == nullptr) return 0;
    // The routine is adapted to a method, as the method walker takes it.
    struct TAdaptateur {
        static std::intptr_t Appeler(void* Argument) {
            auto* a = static_cast<std::pair<TypeRoutineRessource, void*>*>(Argument);
            return a->first(a->second);
        }
    };
    TAppelRoutine appel(&TAdaptateur::Appeler);
    TMarcheMethode marche;
    appel.CommeMethode(marche.Methode);
    std::pair<TypeRoutineRessource, void*> argument{Routine, Donnee};
    marche.Donnee = &argument;
    return Visiter(RessourcesDuGenre(Genre, 9), &AppelerMethode, &marche);
}

namespace {

// Carries the routine, its data and its last answer, because XiParcourir's action answers only a
// bool.
struct TMarcheSalles {
    TypeRoutineRessource Routine;
    void* Donnee;
    std::uint8_t Resultat = 0;
};

// Donnee is the site. Keeps only room rows whose Site equals it.
bool FiltreSalleDuSite(void* Donnee) {
    const std::uint32_t site = *static_cast<const std::uint32_t*>(Donnee);
    return URessource::Ligne()->Genre == GR_Salle &&
           static_cast<std::uint32_t>(URessource::Ligne()->Site) == site;
}

// A non-zero answer stops the walk. It is kept so that ParcourirSallesDuSite can return it, which
// stays 0 when no room matches.
bool ActionSalle(void* Donnee) {
    auto* m = static_cast<TMarcheSalles*>(Donnee);
    m->Resultat = m->Routine(m->Donnee);
    return m->Resultat != 0;
}

}  // namespace

std::uint8_t ParcourirSallesDuSite(std::uint32_t Site, TypeRoutineRessource Routine, void* Donnee) {
    if (URessource::Table == nullptr || Routine == nullptr) return 0;
    TMarcheSalles marche{Routine, Donnee};
    std::uint32_t site = Site;
    XiParcourir(URessource::Table, 0, &ActionSalle, &marche, &FiltreSalleDuSite, &site, true);
    return marche.Resultat;
}

std::uint8_t AjouterRessourceAListe(void* Donnee) {
    // Inserts the current record number into the list in sorted order.
    ListeNumerosInserer(XiNumeroCourant(URessource::Table), *static_cast<TypeListeNumeros*>(Donnee));
    return 0;
}

std::uint8_t AjouterEnsembleAListe(void* Donnee) {
    // Only diplomas, parts and options are added; other kinds are passed over.
    const TypeGenreRessource g = URessource::Ligne()->Genre;
    if (g == GR_Diplome || g == GR_Partie || g == GR_Option)
        ListeNumerosInserer(XiNumeroCourant(URessource::Table), *static_cast<TypeListeNumeros*>(Donnee));
    return 0;
}

// Answers 1, which stops the walk, as soon as the current record is in the list. The walk's result
// then tells whether any visited row is listed.
std::uint8_t RessourceDansListe(void* Donnee) {
    return ListeNumerosContient(*static_cast<const TypeListeNumeros*>(Donnee),
                                XiNumeroCourant(URessource::Table))
               ? 1
               : 0;
}

std::uint8_t AjouterRessourceAEnsemble(void* Donnee) {
    static_cast<TTemplateEnsemble*>(Donnee)->Ajouter(XiNumeroCourant(URessource::Table));
    return 0;
}
