/*
 * Implements the civilities table. DeclarerCivilites adds a TNetCivilite to network base 0 with
 * the unit's two conversions and records its data number in NumerosTables. InstallerUniteCivilites
 * stores that declaration at the table's index, together with the unit's create, free and cursor
 * routines. The conversions copy only the name between the 10-byte row and the 6-byte network
 * record. Creation and reset go through the change path. ChercherCivilite and NomCivilite put back
 * the row that was current before them: the first only on failure, the second in both cases.
 */
#include "timetable/reference/civilites.h"

#include <cstring>

#include "clientserver/data/net_base.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "i18n/dictionnaire.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/tables_replique.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/unite_reference.h"

TV_DEFINIR_CLASSE(TNetCivilite, TNetXi)

namespace cc = champs_civilite;

namespace {
using UCivilites = TUniteReference<UniteCivilites>;

void DeclarerCivilites() {
    TNetBase* base = NetBaseZero();
    // Base 0 must already be set (DefinirNetBaseZero) before the declaration routine runs.
    if (base == nullptr) throw std::logic_error("DeclarerCivilites : aucune base d'indice 0");
    TNetXi* t = base->AjouterNetXi<TNetCivilite>(&UniteCivilites::Table, cc::TailleNet, UniteCivilites::Tag,
                                                 UniteCivilites::Tag, false, false);
    t->ProcConvertionNetXiToXi = &UniteCivilites::NetVersLigne;
    t->ProcConvertionXiToNetXi = &UniteCivilites::LigneVersNet;
    // TableReplique, the number/record translations and CreerCivilite's NumeroTable all find the
    // table through this entry.
    NumerosTables()[UniteCivilites::IndiceTable] = t->NumeroDonnee;
}
}  // namespace

void (*const UniteCivilites::Reinitialiser)() = &ReinitialiserCivilites;

void UniteCivilites::DefinirCles() {
    // The name key is unique and compares the length byte plus the 5 characters. This makes
    // CreerCivilite refuse a name already present, and makes a second reset add nothing.
    XiDefinirCle(Table, cc::CleNom, 1, true);
    XiDefinirChampCle(Table, cc::CleNom, 1, UCivilites::Ligne() + cc::Nom, cc::LongueurNom + 1,
                      ComparerChaineCourte);
    XiDefinirCle(Table, cc::CleNumero, 1, false);
    XiDefinirChampCle(Table, cc::CleNumero, 1, UCivilites::Ligne() + cc::Numero, 4, ComparerLongInt);
}

// Only the name is written; the row's number field is left as the caller set it. A length byte
// larger than 5 is clamped, so {200,'A','B','C','D','E'} gives "ABCDE".
bool UniteCivilites::NetVersLigne(const void* Net, void* Ligne, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    reference::EcrireChaine(Ligne, cc::Nom, cc::LongueurNom, reference::LireChaine(Net, 0, cc::LongueurNom));
    return true;
}

// The bytes past the text are zeroed, so "Mme" always gives {3,'M','m','e',0,0}, whatever the
// buffer held before.
bool UniteCivilites::LigneVersNet(const void* Ligne, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    reference::EcrireChaine(Net, 0, cc::LongueurNom, reference::LireChaine(Ligne, cc::Nom, cc::LongueurNom));
    return true;
}

TErreur* TNetCivilite::DeserialiserArticle(const uint8_t* NetRecord, uint8_t* Ligne_, TypeGenreModif Genre) {
    UniteCivilites::NetVersLigne(NetRecord, Ligne_, 0, Genre);
    return nullptr;
}

TErreur* TNetCivilite::SerialiserArticle(const uint8_t* Ligne_, uint8_t* NetRecord, TypeGenreModif Genre) {
    UniteCivilites::LigneVersNet(Ligne_, NetRecord, 0, Genre);
    return nullptr;
}

// Every file load ends with the reset, so the default civilities exist afterwards.
TErreur* TNetCivilite::FaireApresChargementFichier() {
    TCustomNetTable::FaireApresChargementFichier();
    ReinitialiserCivilites();
    return nullptr;
}

TErreur* TNetCivilite::ApresLecture() {
    TErreur* e = TNetXi::ApresLecture();
    // TNetXi leaves the after-read routine out while a whole-base stream is read; the civilities run it
    // whatever the state of the base.
    if (File != nullptr && File->NombreDonnees() == 1 && Owner != nullptr && Owner->AEtat(EB_LectureFlux))
        FaireApresChargementFichier();
    return e;
}

// A record number above INT32_MAX turns negative in the cast and is answered False.
bool TNetCivilite::ArticleExiste(uint32_t NumeroArticle) {
    return ChercherCivilite(static_cast<std::int32_t>(NumeroArticle));
}

// Example with numbers 6, 12, 18 and 7 in records 1 to 4: 3 reads record 3, which has number 18. 7
// seeks number 7 on the number key and lands on record 4. 5 fails, because there is no record 5.
bool ChercherCivilite(std::int32_t Valeur) {
    TypeTableXi t = UniteCivilites::Table;
    if (t == nullptr || Valeur <= 0) return false;
    // This is the record to read again if the lookup fails; 0 means no row was current.
    const std::uint32_t avant = XiNumeroCourant(t);
    bool trouve;
    if (Valeur <= 5) {
        trouve = XiLireNumero(t, static_cast<std::uint32_t>(Valeur));
    } else {
        // The key search takes its value from the row buffer, so the buffer is cleared and only
        // the number is set.
        UCivilites::Vider();
        reference::EcrireI32(t, cc::Numero, Valeur);
        XiChercherParCle(t, cc::CleNumero);
        trouve = XiStatut == 1;
    }
    if (!trouve) {
        // With no earlier row the buffer is cleared, so the search row is not left behind as if it
        // had been found.
        if (avant != 0)
            XiLireNumero(t, avant);
        else
            UCivilites::Vider();
    }
    return trouve;
}

void InstallerUniteCivilites() {
    RoutinesTables()[UniteCivilites::IndiceTable] =
        TRoutinesTable{&DeclarerCivilites, &UCivilites::Creer, &UCivilites::Liberer,
                       &UCivilites::SauverCurseur, &UCivilites::RestaurerCurseur};
}

void ReinitialiserCivilites() {
    ExecuterReinitialisation(kReinitialiserCivilites, [] {
        // The empty name is created first, so it takes the first number.
        CreerCivilite("");
        for (const char* cle : {"VelCivilite/DefautM", "VelCivilite/DefautMlle", "VelCivilite/DefautMme"}) {
            std::string nom;
            Traduire(cle, nom);
            CreerCivilite(nom.substr(0, cc::LongueurNom));
        }
    });
}

bool CreerCivilite(std::string_view Nom) {
    // The name is cut once, and both lambdas capture it. The request and the local row therefore
    // carry the same text; for example, "Madame" becomes "Madam".
    const std::string nom(Nom.substr(0, cc::LongueurNom));
    TChangementLigne c;
    c.Code = kCreerCivilite;
    c.Genre = TypeChangementLigne::Creation;
    c.Table = UniteCivilites::Table;
    c.TailleArticle = cc::TailleLigne;
    c.NumeroTable = NumerosTables()[UniteCivilites::IndiceTable];
    c.ConstruireRequete = [nom] {
        TRequeteTraitement r;
        // The request holds only the name; the reply's number is made current through
        // TrouverParNumero.
        r.Donnees.assign(cc::TailleNet, 0);
        reference::EcrireChaine(r.Donnees.data(), 0, cc::LongueurNom, nom);
        return r;
    };
    c.Remplir = [nom] {
        UCivilites::NouvelleLigne();
        reference::EcrireChaine(UniteCivilites::Table, cc::Nom, cc::LongueurNom, nom);
    };
    c.TrouverParNumero = &UCivilites::TrouverParNumero;
    return ExecuterChangementLigne(c);
}

std::string NomCivilite(std::int32_t Numero) {
    TypeTableXi t = UniteCivilites::Table;
    if (t == nullptr) return {};
    UCivilites::SauverCurseur();
    std::string nom;
    // The lookup goes by the number field, not by record number. The cursor is restored whether or
    // not it succeeds.
    if (UCivilites::TrouverParNumero(static_cast<std::uint32_t>(Numero)))
        nom = reference::LireChaine(t, cc::Nom, cc::LongueurNom);
    UCivilites::RestaurerCurseur();
    return nom;
}
