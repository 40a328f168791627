/*
 * Implements three linked tables: families (a kind byte and a name), sub-families (a family and a
 * name) and family relations (an element, a family and a sub-family). Rows store the referenced
 * rows as record numbers, while network records store their number fields. The conversions
 * therefore translate each reference, and refuse a sub-family or relation whose reference does not
 * resolve. A relation's element table depends on its family's kind, so its family row must be
 * present when it converts. Reading from older bases rewrites kinds and names by version, partly
 * depending on the CFA flag. Creation and modification go through the change path.
 */
#include "timetable/reference/familles.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "dataengines/xi/comparateurs_xi.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/unite_reference.h"

namespace cf = champs_famille;
namespace csf = champs_sous_famille;
namespace crf = champs_ressource_famille;

namespace {
using UF = TUniteReference<UniteFamilles>;
using US = TUniteReference<UniteSousFamilles>;
using UR = TUniteReference<UniteRelationsFamilles>;

// With no source set, DrapeauCFA answers False.
bool (*gSourceCFA)() = nullptr;

// Table indexes of the element tables.
constexpr std::int32_t kMatieres = 11, kEleves = 7, kCursus = 13, kModules = 14, kRessources = 18;

std::string Minuscules(std::string Texte) {
    // Each byte is cast to unsigned char because tolower takes only unsigned char values or EOF.
    std::transform(Texte.begin(), Texte.end(), Texte.begin(),
                   [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return Texte;
}

// Mapping: 0→1, 1→1, 2→2, 3→2, 4→4, 5→4, 6→1.
std::uint8_t GenreMoinsRecent(std::uint8_t Genre) {
    if (Genre == 3) return 2;
    if (Genre == 4) return 4;
    return ConvertirAncienGenreFamille(Genre);
}

// Kind and name of the family at that record number; False when absent. The current row is kept.
bool LireFamille(std::uint32_t Enregistrement, std::uint8_t& Genre, std::string& Nom) {
    TypeTableXi t = UniteFamilles::Table;
    if (t == nullptr || Enregistrement == 0) return false;
    // The cursor is saved so that a caller's current family row survives the read.
    UF::SauverCurseur();
    const bool ok = XiLireNumero(t, Enregistrement);
    if (ok) {
        Genre = reference::LireU8(t, cf::Genre);
        Nom = reference::LireChaine(t, cf::Nom, cf::LongueurNom);
    }
    UF::RestaurerCurseur();
    return ok;
}

void CleCardinal(TypeTableXi Table, std::int32_t Cle, std::int32_t Champ, int Decalage) {
    // Fields that hold record numbers are compared unsigned over their 4 bytes.
    XiDefinirChampCle(Table, Cle, Champ, static_cast<std::uint8_t*>(Table) + Decalage, 4, ComparerCardinal);
}

}  // namespace

void (*const UniteFamilles::Reinitialiser)() = &ReinitialiserFamilles;
void (*const UniteSousFamilles::Reinitialiser)() = &ReinitialiserSousFamilles;
void (*const UniteRelationsFamilles::Reinitialiser)() = &ReinitialiserRelationsFamilles;

void DefinirSourceDrapeauCFA(bool (*Source)()) {
    gSourceCFA = Source;
}

bool SourceDrapeauCFADefinie() {
    return gSourceCFA != nullptr;
}

bool DrapeauCFA() {
    return gSourceCFA != nullptr && gSourceCFA();
}

std::uint8_t ConvertirAncienGenreFamille(std::uint8_t Genre) {
    // The high bit is dropped and kinds 1 to 6 are shifted up by one. So 0 and 7 and above give 0;
    // 2→2, 3→3, 5→4, and 1, 4 and 6 give 1. For example, 0x82 gives 2.
    const int k = Genre & 0x7F;
    const int g = k >= 1 && k <= 6 ? k + 1 : 0;
    switch (g) {
        case 0:
            return 0;
        case 3:
            return 2;
        case 4:
            return 3;
        case 6:
            return 4;
        default:
            return 1;
    }
}

std::int32_t TableElementsFamille(std::uint8_t Genre) {
    // Kinds 1, 2, 4 and above 6 all fall to the resources table.
    switch (Genre) {
        case 0:
            return kMatieres;
        case 3:
            return kEleves;
        case 5:
            return kCursus;
        case 6:
            return kModules;
        default:
            return kRessources;
    }
}

// .FMR

void UniteFamilles::DefinirCles() {
    auto* l = static_cast<std::uint8_t*>(Table);
    // The unique key is kind then name, so the same name may exist under two kinds.
    XiDefinirCle(Table, cf::CleGenreNom, 2, true);
    XiDefinirChampCle(Table, cf::CleGenreNom, 1, l + cf::Genre, 1, ComparerOctets);
    XiDefinirChampCle(Table, cf::CleGenreNom, 2, l + cf::Nom, cf::LongueurNom + 1, ComparerChaineCourte);
    reference::DefinirCleNumero(Table, cf::CleNumero);
}

bool UniteFamilles::NetVersLigne(const void* Net, void* Ligne, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    // The network record holds the kind byte at 0 and the name as a short string at 1.
    std::uint8_t genre = reference::LireU8(Net, 0);
    std::string nom = reference::LireChaine(Net, 1, cf::LongueurNom);
    const bool cfa = DrapeauCFA();
    // The thresholds are tested from the oldest up, and only the first match applies. Before
    // 2.0.3, kinds 0→1, 2→2, 5→4 and others→0. Without the CFA flag, a 2.0.x base skips the next
    // two branches and gets GenreMoinsRecent. Bases from 4.0.3 up to before 4.0.99 use
    // ConvertirAncienGenreFamille, and later bases are left unchanged.
    if (reference::BaseAvant(2, 0, 3)) {
        genre = genre == 0 ? 1 : genre == 2 ? 2 : genre == 5 ? 4 : 0;
    } else if (cfa && reference::BaseAvant(2, 0, 86)) {
        // The name is compared in any case, so "FAF" and "Faf" both become "CFA".
        if (Minuscules(nom) == "faf") nom = "CFA";
        genre = GenreMoinsRecent(genre);
    } else if (cfa && reference::BaseAvant(2, 0, 103)) {
        if (Minuscules(nom) == "cfa") nom = "CFA";
        genre = GenreMoinsRecent(genre);
    } else if (reference::BaseAvant(4, 0, 3)) {
        genre = GenreMoinsRecent(genre);
    } else if (reference::BaseAvant(4, 0, 99)) {
        genre = ConvertirAncienGenreFamille(genre);
    }
    reference::EcrireU8(Ligne, cf::Genre, genre);
    reference::EcrireChaine(Ligne, cf::Nom, cf::LongueurNom, nom);
    return true;
}

bool UniteFamilles::LigneVersNet(const void* Ligne, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    // The kind is written as stored, with no conversion back to an older encoding.
    reference::EcrireU8(Net, 0, reference::LireU8(Ligne, cf::Genre));
    reference::EcrireChaine(Net, 1, cf::LongueurNom, reference::LireChaine(Ligne, cf::Nom, cf::LongueurNom));
    return true;
}

// .SFM

void UniteSousFamilles::DefinirCles() {
    XiDefinirCle(Table, csf::CleFamilleNom, 2, true);
    // The unique key is family record then name, so names repeat freely across families.
    CleCardinal(Table, csf::CleFamilleNom, 1, csf::Famille);
    XiDefinirChampCle(Table, csf::CleFamilleNom, 2, static_cast<std::uint8_t*>(Table) + csf::Nom,
                      csf::LongueurNom + 1, ComparerChaineCourte);
    reference::DefinirCleNumero(Table, csf::CleNumero);
}

bool UniteSousFamilles::NetVersLigne(const void* Net, void* Ligne, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    // A family number that does not resolve, 0 included, refuses the record and leaves the row
    // unwritten.
    std::uint32_t famille = 0;
    if (!reference::NumeroVersEnregistrement(UniteFamilles::IndiceTable, reference::LireI32(Net, 0), famille))
        return false;
    std::string nom = reference::LireChaine(Net, 4, csf::LongueurNom);
    std::uint8_t genre = 0;
    std::string nomFamille;
    // Only bases before 2.0.91, and only when the family is named exactly "CCCA", rename these
    // sub-family names. Before 2.0.86: "oui"→T1 and "non"→T2. Up to 2.0.90: "faf (a1)"→T1, "activ.
    // 2 (a2)"→T2 and "autre (a3)"→T3.
    if (reference::BaseAvant(2, 0, 91) && LireFamille(famille, genre, nomFamille) && nomFamille == "CCCA") {
        const std::string m = Minuscules(nom);
        if (reference::BaseAvant(2, 0, 86)) {
            if (m == "oui") nom = "T1";
            if (m == "non") nom = "T2";
        } else if (m == "faf (a1)") {
            nom = "T1";
        } else if (m == "activ. 2 (a2)") {
            nom = "T2";
        } else if (m == "autre (a3)") {
            nom = "T3";
        }
    }
    reference::EcrireI32(Ligne, csf::Famille, static_cast<std::int32_t>(famille));
    reference::EcrireChaine(Ligne, csf::Nom, csf::LongueurNom, nom);
    return true;
}

bool UniteSousFamilles::LigneVersNet(const void* Ligne, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    // The record is zeroed so that bytes the writes skip are defined. A missing family is written
    // as number 0.
    std::memset(Net, 0, csf::TailleNet);
    reference::EcrireI32(
        Net, 0,
        reference::EnregistrementVersNumero(
            UniteFamilles::IndiceTable, static_cast<std::uint32_t>(reference::LireI32(Ligne, csf::Famille))));
    reference::EcrireChaine(Net, 4, csf::LongueurNom,
                            reference::LireChaine(Ligne, csf::Nom, csf::LongueurNom));
    return true;
}

// .RFM

void UniteRelationsFamilles::DefinirCles() {
    // The unique key orders element, family, sub-family. The two non-unique keys list a family's
    // rows by element or by sub-family.
    XiDefinirCle(Table, crf::CleElement, 3, true);
    CleCardinal(Table, crf::CleElement, 1, crf::Element);
    CleCardinal(Table, crf::CleElement, 2, crf::Famille);
    CleCardinal(Table, crf::CleElement, 3, crf::SousFamille);
    XiDefinirCle(Table, crf::CleFamilleElement, 2, false);
    CleCardinal(Table, crf::CleFamilleElement, 1, crf::Famille);
    CleCardinal(Table, crf::CleFamilleElement, 2, crf::Element);
    XiDefinirCle(Table, crf::CleFamilleSousFamille, 2, false);
    CleCardinal(Table, crf::CleFamilleSousFamille, 1, crf::Famille);
    CleCardinal(Table, crf::CleFamilleSousFamille, 2, crf::SousFamille);
    reference::DefinirCleNumero(Table, crf::CleNumero);
}

bool UniteRelationsFamilles::NetVersLigne(const void* Net, void* Ligne, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    std::uint32_t famille = 0, sousFamille = 0, element = 0;
    // The sub-family, at offset 8, is resolved before the family at offset 4. Any failure refuses
    // the record.
    if (!reference::NumeroVersEnregistrement(UniteSousFamilles::IndiceTable, reference::LireI32(Net, 8),
                                             sousFamille))
        return false;
    if (!reference::NumeroVersEnregistrement(UniteFamilles::IndiceTable, reference::LireI32(Net, 4), famille))
        return false;
    std::uint8_t genre = 0;
    std::string nom;
    if (!LireFamille(famille, genre, nom)) return false;
    // In bases before 2.0.19, a kind-0 family's element is not translated and stays 0.
    if (!(genre == 0 && reference::BaseAvant(2, 0, 19)) &&
        !reference::NumeroVersEnregistrement(TableElementsFamille(genre), reference::LireI32(Net, 0),
                                             element))
        return false;
    reference::EcrireI32(Ligne, crf::Element, static_cast<std::int32_t>(element));
    reference::EcrireI32(Ligne, crf::Famille, static_cast<std::int32_t>(famille));
    reference::EcrireI32(Ligne, crf::SousFamille, static_cast<std::int32_t>(sousFamille));
    return true;
}

bool UniteRelationsFamilles::LigneVersNet(const void* Ligne, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const auto famille = static_cast<std::uint32_t>(reference::LireI32(Ligne, crf::Famille));
    std::uint8_t genre = 0;
    std::string nom;
    // The result is not checked: when the family is missing, the kind stays 0 and the element goes
    // through the subjects table.
    LireFamille(famille, genre, nom);
    reference::EcrireI32(Net, 0,
                         reference::EnregistrementVersNumero(
                             TableElementsFamille(genre),
                             static_cast<std::uint32_t>(reference::LireI32(Ligne, crf::Element))));
    reference::EcrireI32(Net, 4, reference::EnregistrementVersNumero(UniteFamilles::IndiceTable, famille));
    reference::EcrireI32(Net, 8,
                         reference::EnregistrementVersNumero(
                             UniteSousFamilles::IndiceTable,
                             static_cast<std::uint32_t>(reference::LireI32(Ligne, crf::SousFamille))));
    return true;
}

void InstallerUnitesFamilles() {
    InstallerUniteReference<UniteFamilles>();
    InstallerUniteReference<UniteSousFamilles>();
    InstallerUniteReference<UniteRelationsFamilles>();
}

// Operations

bool ChercherFamille(std::uint8_t Genre, std::string_view Nom) {
    TypeTableXi t = UniteFamilles::Table;
    // The name is written through the field, so it is cut as stored names are, and an overlong
    // name can still match its stored form.
    const auto remplir = [t, Genre, Nom] {
        UF::Vider();
        reference::EcrireU8(t, cf::Genre, Genre);
        reference::EcrireChaine(t, cf::Nom, cf::LongueurNom, Nom);
    };
    return ChercherSurCle(t, cf::CleGenreNom, remplir, &UF::Vider);
}

void ReinitialiserFamilles() {
    ExecuterReinitialisation(kReinitialiserFamilles, [] {
        // A kind-0 "CCCA" family is renamed "CFA" in place. Otherwise a kind-0 "CFA" family is
        // created only when the flag is set.
        if (ChercherFamille(0, "CCCA")) {
            ModifierFamille(XiNumeroCourant(UniteFamilles::Table), 0, "CFA");
        } else if (DrapeauCFA()) {
            CreerFamille(0, "CFA");
        }
    });
}

bool CreerFamille(std::uint8_t Genre, std::string_view Nom) {
    // The name is cut once for both lambdas. A (kind, name) pair already present is refused by the
    // unique key.
    const std::string nom(Nom.substr(0, cf::LongueurNom));
    TChangementLigne c;
    c.Code = kCreerFamille;
    c.Genre = TypeChangementLigne::Creation;
    c.Table = UniteFamilles::Table;
    c.TailleArticle = cf::TailleLigne;
    c.NumeroTable = NumerosTables()[UniteFamilles::IndiceTable];
    c.ConstruireRequete = [Genre, nom] {
        TRequeteTraitement r;
        r.Donnees.assign(cf::TailleNet, 0);
        reference::EcrireU8(r.Donnees.data(), 0, Genre);
        reference::EcrireChaine(r.Donnees.data(), 1, cf::LongueurNom, nom);
        return r;
    };
    c.Remplir = [Genre, nom] {
        UF::NouvelleLigne();
        reference::EcrireU8(UniteFamilles::Table, cf::Genre, Genre);
        reference::EcrireChaine(UniteFamilles::Table, cf::Nom, cf::LongueurNom, nom);
    };
    c.TrouverParNumero = &UF::TrouverParNumero;
    return ExecuterChangementLigne(c);
}

bool ModifierFamille(std::uint32_t Enregistrement, std::uint8_t Genre, std::string_view Nom) {
    TypeTableXi t = UniteFamilles::Table;
    // An absent record returns False before any request is built.
    if (t == nullptr || !XiLireNumero(t, Enregistrement)) return false;
    const std::string nom(Nom.substr(0, cf::LongueurNom));
    const std::int32_t numero = reference::LireI32(t, cf::Numero);
    TChangementLigne c;
    c.Code = kModifierFamille;
    c.Genre = TypeChangementLigne::Modification;
    c.Table = t;
    c.TailleArticle = cf::TailleLigne;
    c.NumeroTable = NumerosTables()[UniteFamilles::IndiceTable];
    c.ConstruireRequete = [numero, Genre, nom] {
        TRequeteTraitement r;
        // The row's number field, not its record number, tells the request which row to change.
        r.Parametre = numero;
        r.Donnees.assign(cf::TailleNet, 0);
        reference::EcrireU8(r.Donnees.data(), 0, Genre);
        reference::EcrireChaine(r.Donnees.data(), 1, cf::LongueurNom, nom);
        return r;
    };
    // Unlike creation, no new row is started: the kind and the name are written into the row
    // buffer.
    c.Remplir = [Genre, nom] {
        reference::EcrireU8(UniteFamilles::Table, cf::Genre, Genre);
        reference::EcrireChaine(UniteFamilles::Table, cf::Nom, cf::LongueurNom, nom);
    };
    c.TrouverParNumero = &UF::TrouverParNumero;
    return ExecuterChangementLigne(c);
}

void ReinitialiserSousFamilles() {
    ExecuterReinitialisation(kReinitialiserSousFamilles, [] {
        // This does nothing unless the flag is set and a kind-0 "CFA" family exists, for instance
        // after the family reset.
        if (!DrapeauCFA() || !ChercherFamille(0, "CFA")) return;
        const std::uint32_t cfa = XiNumeroCourant(UniteFamilles::Table);
        for (const char* nom : {"T1", "T2", "T3", "A1", "A2"})
            CreerSousFamille(nom, cfa);
    });
}

bool CreerSousFamille(std::string_view Nom, std::uint32_t Famille) {
    const std::int32_t numeroFamille =
        reference::EnregistrementVersNumero(UniteFamilles::IndiceTable, Famille);
    if (numeroFamille == 0 || UniteSousFamilles::Table == nullptr) return false;
    const std::string nom(Nom.substr(0, csf::LongueurNom));
    TChangementLigne c;
    c.Code = kCreerSousFamille;
    c.Genre = TypeChangementLigne::Creation;
    c.Table = UniteSousFamilles::Table;
    c.TailleArticle = csf::TailleLigne;
    c.NumeroTable = NumerosTables()[UniteSousFamilles::IndiceTable];
    c.ConstruireRequete = [numeroFamille, nom] {
        TRequeteTraitement r;
        r.Donnees.assign(csf::TailleNet, 0);
        reference::EcrireI32(r.Donnees.data(), 0, numeroFamille);
        reference::EcrireChaine(r.Donnees.data(), 4, csf::LongueurNom, nom);
        return r;
    };
    c.Remplir = [Famille, nom] {
        US::NouvelleLigne();
        reference::EcrireI32(UniteSousFamilles::Table, csf::Famille, static_cast<std::int32_t>(Famille));
        reference::EcrireChaine(UniteSousFamilles::Table, csf::Nom, csf::LongueurNom, nom);
    };
    c.TrouverParNumero = &US::TrouverParNumero;
    return ExecuterChangementLigne(c);
}

void ReinitialiserRelationsFamilles() {
    // No local routine is given.
    ExecuterReinitialisation(kReinitialiserRelationsFamilles, {});
}
