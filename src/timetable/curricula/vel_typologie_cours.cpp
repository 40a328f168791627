/*
 * Keeps the table of course typologies, whose rows are identified by a unique name and carry a
 * colour, a value and a genre. Declarer sets the network record size from the base version (14, 20
 * or 28 bytes), and both conversions read and write only the fields that size holds. A reset
 * recreates the five reserved names; CreerTypologie builds a request or fills the line buffer
 * through ExecuterChangementLigne. Name lookups either search the shared buffer by key, which
 * moves the cursor, or read a separate image through the reader, which does not.
 */
#include "timetable/curricula/vel_typologie_cours.h"

#include <array>
#include <cstring>
#include <string_view>

#include "clientserver/data/net_base.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/system/version.h"
#include "platform/text/texte_locale.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/curricula/liens_curricula.h"
#include "timetable/curricula/outils_curricula.h"

namespace {

using TableTypologies = TUniteTable<VelTypologieCours>;

constexpr std::array<std::string_view, 5> kNomsReserves{"Aucun", "Cours", "TD", "TP", "Option"};

// The comparison is exact, so a differently cased or translated name is not reserved.
bool EstNomReserve(std::string_view Nom) {
    for (std::string_view r : kNomsReserves)
        if (Nom == r) return true;
    return false;
}

// Falls back to the current version when no base is available.
const TypeVersion& VersionBase() {
    const TNetBase* base = NetBaseZero();
    return base != nullptr ? base->Version : VersionCourante();
}

// Positions on the row named Nom (key 2); the buffer keeps the name searched when none.
bool ChercherNom(std::string_view Nom) {
    if (VelTypologieCours::Table == nullptr) return false;
    curricula::EcrireTexteCourt(LigneTypologie()->Nom, sizeof LigneTypologie()->Nom, Nom);
    // Any status other than 1 counts as not found.
    XiChercherParCle(VelTypologieCours::Table, kCleTypologieNom);
    return XiStatut == 1;
}

// The typology named Nom, read without moving the cursor (no row: none).
TLigneLue<TypeArticleTypologie> TypologieLueParNom(std::string_view Nom) {
    TypeArticleTypologie image{};
    curricula::EcrireTexteCourt(image.Nom, sizeof image.Nom, Nom);
    return VelTypologieCours::Lecteur().Premiere(kCleTypologieNom, image);
}

}  // namespace

void (*const VelTypologieCours::Reinitialiser)() = &ReinitialiserTableTypologies;

// There is one unique key on the name, so two typologies cannot share a name.
void VelTypologieCours::DefinirCles() {
    XiDefinirCle(Table, kCleTypologieNom, 1, true);
    XiDefinirChampCle(Table, kCleTypologieNom, 1, Ligne()->Nom, sizeof Ligne()->Nom, ComparerChaineCourte);
}

bool VelTypologieCours::NetVersLigne(const void* Net, void* Ligne_, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const uint8_t*>(Net);
    auto* l = static_cast<TypeArticleTypologie*>(Ligne_);
    // Numero is kept across the clear, since the network record does not carry it.
    const int32_t numero = l->Numero;
    std::memset(l, 0, sizeof *l);
    l->Numero = numero;
    curricula::CopierTexteCourt(l->Nom, sizeof l->Nom, n, 13);
    // A 14-byte record (base older than 2.0.12) holds only the name: an empty name becomes "Cours"
    // and the colour takes the default.
    if (TailleNet < 20) {
        if (l->Nom[0] == 0) curricula::EcrireTexteCourt(l->Nom, sizeof l->Nom, "Cours");
        l->Couleur = kCouleurParDefaut;
    } else {
        l->Couleur = curricula::LireEntier(n + 16);
    }
    // Records shorter than 28 bytes carry no value or genre. The value then comes from the current
    // places per hour, and the genre is 1.
    if (TailleNet < 28) {
        l->ValeurTypologie = curricula::PlacesParHeureCourantes();
        l->GenreTypologie = 1;
    } else {
        l->ValeurTypologie = curricula::LireEntier(n + 20);
        l->GenreTypologie = n[24];
    }
    return true;
}

bool VelTypologieCours::LigneVersNet(const void* Ligne_, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto* l = static_cast<const TypeArticleTypologie*>(Ligne_);
    // Zero-initialised, so the gaps at bytes 13 to 15 and 25 to 27 go out as zero.
    uint8_t image[28] = {};
    curricula::CopierTexteCourt(image, 13, l->Nom, sizeof l->Nom);
    curricula::EcrireEntier(image + 16, l->Couleur);
    curricula::EcrireEntier(image + 20, l->ValeurTypologie);
    image[24] = l->GenreTypologie;
    // An older declared record is shorter: its fields are the first ones of the current layout.
    std::memcpy(Net, image, static_cast<size_t>(std::min(TailleNet, 28)));
    return true;
}

void VelTypologieCours::Declarer() {
    const TypeVersion& v = VersionBase();
    // For example, a 3.x base falls in the second branch and gets 20 bytes: name and colour only.
    // TailleNet must be set before the table is declared.
    if (EstVersionInferieureA(v, 2, 0, 12, 0, 3))
        TailleNet = 14;
    else if (EstVersionInferieureA(v, 4, 0, 99, 0, 3))
        TailleNet = 20;
    else
        TailleNet = 28;
    TableTypologies::Declarer();
}

bool TrouverTypologieParNumero(uint32_t NumeroReseau) {
    return TableTypologies::TrouverParNumero(NumeroReseau);
}
uint32_t NumeroTypologie(uint32_t NumeroReseau) {
    return curricula::EnregistrementDe<VelTypologieCours>(NumeroReseau);
}
uint32_t NumeroReseauTypologie(uint32_t Enregistrement) {
    return curricula::NumeroDe<VelTypologieCours>(Enregistrement);
}
bool TypologieExiste(uint32_t Enregistrement) {
    return curricula::ExisteEnregistrement<VelTypologieCours>(Enregistrement);
}

// Defaults used when creating a row: the value is the current places per hour and the genre is 0.
void ReinitialiserTypologie() {
    TypeArticleTypologie* l = LigneTypologie();
    if (l == nullptr) return;
    std::memset(l, 0, sizeof *l);
    l->Couleur = kCouleurParDefaut;
    l->ValeurTypologie = curricula::PlacesParHeureCourantes();
    l->GenreTypologie = 0;
}

// False when there is no line buffer; otherwise the current row's name is tested against the
// reserved list.
bool EstTypologieReservee() {
    const TypeArticleTypologie* l = LigneTypologie();
    return l != nullptr && EstNomReserve(curricula::LireTexteCourt(l->Nom, sizeof l->Nom));
}

uint32_t TypologieParDefaut() {
    return TypologieLueParNom("Aucun").Numero;
}

bool ChercherTypologieAucun() {
    return ChercherNom("Aucun");
}

bool ChercherTypologieCours() {
    return ChercherNom("Cours");
}

// 0 when no row is named "Aucun".
int32_t ValeurTypologieAucun() {
    const TLigneLue<TypeArticleTypologie> l = TypologieLueParNom("Aucun");
    return l ? l->ValeurTypologie : 0;
}

// Reads by record without moving the cursor, and gives 1 when the record cannot be read.
uint8_t GenreDeTypologie(uint32_t Enregistrement) {
    const TypeArticleTypologie* l = VelTypologieCours::Lecteur().Ligne(Enregistrement);
    return l != nullptr ? l->GenreTypologie : 1;
}

std::string TexteTypologieParDefaut() {
    return curricula::Traduction("VelAffTypologieCoursParDefaut", "Cours");
}
std::string TexteTypologieTD() {
    return curricula::Traduction("VelTypologieCoursTD", "TD");
}
std::string TexteTypologieTP() {
    return curricula::Traduction("VelTypologieCoursTP", "TP");
}
std::string TexteTypologieOption() {
    return curricula::Traduction("VelTypologieCoursOption", "Option");
}
std::string TexteAucun() {
    return curricula::Traduction("VelConstAucun1", "Aucun");
}

void ReinitialiserTableTypologies() {
    // Recreates the reserved typologies with genres 0, 1, 2, 2 and 3, so TD and TP share genre 2.
    ExecuterReinitialisation(kReinitialiserTypologies, [] {
        CreerTypologie("Aucun", 0);
        CreerTypologie("Cours", 1);
        CreerTypologie("TD", 2);
        CreerTypologie("TP", 2);
        CreerTypologie("Option", 3);
    });
}

bool CreerTypologie(const std::string& Nom_, uint8_t Genre) {
    // The name is cut to its first 12 characters: "Seminaire avance" becomes "Seminaire av". An
    // empty name is refused.
    const std::string Nom = Nom_.substr(0, 12);
    if (Nom.empty()) return false;
    // Once the table holds more than one row, a name equal under locale comparison to the
    // translated default is refused.
    if (VelTypologieCours::Table != nullptr && XiNombreArticles(VelTypologieCours::Table) > 1 &&
        plateforme::ComparerTexteLocale(Nom, TexteTypologieParDefaut()) == 0)
        return false;
    const bool reserve = EstNomReserve(Nom);
    // Non-reserved typologies copy the value of "Aucun", or 0 when it is missing. Reserved ones
    // keep the default set by ReinitialiserTypologie.
    const int32_t valeurAucun = reserve ? 0 : ValeurTypologieAucun();
    TChangementLigne c;
    c.Code = kCreerTypologie;
    c.Genre = TypeChangementLigne::Creation;
    c.Table = VelTypologieCours::Table;
    c.TailleArticle = VelTypologieCours::TailleLigne;
    c.NumeroTable = curricula::NumeroTableDeclaree(VelTypologieCours::IndiceTable);
    // The lambdas capture locals by reference; they stay valid because ExecuterChangementLigne
    // runs before this function returns. The request is 32 bytes, with the name at 8 and the genre
    // at 28.
    c.ConstruireRequete = [&] {
        TRequeteTraitement r;
        r.Donnees.assign(32, 0);
        curricula::EcrireTexteCourt(r.Donnees.data() + 8, 13, Nom);
        r.Donnees[28] = Genre;
        return r;
    };
    c.Remplir = [&] {
        ReinitialiserTypologie();
        curricula::EcrireTexteCourt(LigneTypologie()->Nom, sizeof LigneTypologie()->Nom, Nom);
        LigneTypologie()->GenreTypologie = Genre;
        if (!reserve) LigneTypologie()->ValeurTypologie = valeurAucun;
    };
    // Lets the change path position on the created row from the Numero it receives.
    c.TrouverParNumero = &TableTypologies::TrouverParNumero;
    return ExecuterChangementLigne(c);
}

void InstallerUniteTypologies() {
    InstallerUnite<VelTypologieCours>();
    TRoutinesTable& r = RoutinesTables()[VelTypologieCours::IndiceTable];
    r.Declarer = &VelTypologieCours::Declarer;
}
