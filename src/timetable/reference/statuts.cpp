/*
 * Keeps the teacher-status table (.STP) and the process-wide status parameters. Rows are converted
 * to and from network records whose layout depends on the base version, and ViderLigne sets the
 * defaults first, so any field an older record lacks keeps its default. Each row change hands a
 * request builder and a local fill to ExecuterChangementLigne, and each parameter change does the
 * same with ModifierParametre or ExecuterReglage. The default-flag key lets StatutParDefaut find
 * the flagged row; ChoisirStatutDefaut moves the flag, and ChoisirStatutParRatio picks its row
 * with StatutLePlusProche's walk. Valeur0004 is mirrored between gParametres and
 * StatutsPreferences().Statut0004.
 */
#include "timetable/reference/statuts.h"

#include <cmath>
#include <cstring>
#include <limits>

#include "dataengines/xi/comparateurs_xi.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/parameters/preferences.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/unite_reference.h"

namespace cs = champs_statut;

namespace {
using UStatuts = TUniteReference<UniteStatuts>;

// Window parameters behind ParametresStatuts and the setters; its Valeur0004 is refreshed from the
// preferences record on every read.
TParametresStatuts gParametres;

// Weeks 1 to 41: written into every cleared row, and kept when an incoming record's set is empty.
const reference::TypeSemaines kSemainesParDefaut = reference::DomaineSemaines(1, 41);

// True when all 7 bytes of a week set are zero.
bool SemainesVides(const std::uint8_t* p) {
    for (int i = 0; i < 7; ++i)
        if (p[i] != 0) return false;
    return true;
}

// Bytes 0 to 3 (the number) are left alone, so a number written before decoding survives.
// Everything else is reset: zeros, E 3500, weeks 1 to 41.
void ViderLigne(void* Ligne) {
    std::memset(static_cast<std::uint8_t*>(Ligne) + 4, 0, cs::TailleLigne - 4);
    reference::EcrireI32(Ligne, cs::E, 3500);
    std::memcpy(static_cast<std::uint8_t*>(Ligne) + cs::Semaines, kSemainesParDefaut.data(), 7);
}

// Reads an i32 field of the current row, which is held in the table buffer.
std::int32_t I(std::int32_t Champ) {
    return reference::LireI32(UniteStatuts::Table, Champ);
}

// A, B and D of each default status; C stays 0 from ViderLigne.
struct TDefaut {
    const char* Nom;
    std::int32_t A, B, D;
};
// CP1252 texts.
constexpr TDefaut kStatutsParDefaut[] = {
    {"PEG", 143500, 84000, 18450},
    {"PETT", 143500, 84000, 18450},
    {"PEPTP \xE9lectricit\xE9", 143500, 88200, 18450},
    {"PEPTP autre", 143500, 92400, 18450},
    {"Formateur EPS", 143500, 92400, 18450},
    {"Educateur sportif", 143500, 92400, 18450},
};

// Request whose data is one byte and whose parameter is left at its default.
TRequeteTraitement RequeteOctet(std::uint8_t Valeur) {
    TRequeteTraitement r;
    r.Donnees.assign(1, Valeur);
    return r;
}
// Request that carries only the 32-bit parameter, with empty data.
TRequeteTraitement RequeteParametre(std::int32_t Valeur) {
    TRequeteTraitement r;
    r.Parametre = Valeur;
    return r;
}
}  // namespace

void (*const UniteStatuts::Reinitialiser)() = &ReinitialiserStatuts;

// Keys 1 and 3 allow duplicates. The name key is unique and compares LongueurNom + 1 = 31 bytes,
// so a second status of the same name is refused.
void UniteStatuts::DefinirCles() {
    XiDefinirCle(Table, cs::CleNumero, 1, false);
    XiDefinirChampCle(Table, cs::CleNumero, 1, UStatuts::Ligne() + cs::Numero, 4, ComparerLongInt);
    XiDefinirCle(Table, cs::CleNom, 1, true);
    XiDefinirChampCle(Table, cs::CleNom, 1, UStatuts::Ligne() + cs::Nom, cs::LongueurNom + 1,
                      ComparerChaineCourte);
    XiDefinirCle(Table, cs::CleDefaut, 1, false);
    XiDefinirChampCle(Table, cs::CleDefaut, 1, UStatuts::Ligne() + cs::Defaut, 1, ComparerOctet);
}

// Both older sizes share one layout, so callers only test for < 72.
std::int32_t UniteStatuts::TailleNet() {
    if (reference::BaseAvant(3, 1, 6)) return 48;
    if (reference::BaseAvant(5, 0, 3)) return 68;
    return 72;
}

// A deletion needs no row. Otherwise the row is cleared to its defaults before the fields are
// copied in.
bool UniteStatuts::NetVersLigne(const void* Net, void* Ligne, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    ViderLigne(Ligne);
    reference::EcrireChaine(Ligne, cs::Nom, cs::LongueurNom, reference::LireChaine(Net, 0, cs::LongueurNom));
    reference::EcrireI32(Ligne, cs::A, reference::LireI32(Net, 32));
    reference::EcrireI32(Ligne, cs::B, reference::LireI32(Net, 36));
    // For the 48- and 68-byte layouts, C stays 0, E 3500 and the weeks 1 to 41; F and G come from
    // the old preferences values.
    if (TailleNet() < 72) {
        reference::EcrireI32(Ligne, cs::D, reference::LireI32(Net, 40));
        reference::EcrireU8(Ligne, cs::Defaut, reference::LireU8(Net, 44));
        reference::EcrireI32(Ligne, cs::F, StatutsPreferences().AnciennesValeurs[0]);
        reference::EcrireI32(Ligne, cs::G, StatutsPreferences().AnciennesValeurs[1]);
        return true;
    }
    reference::EcrireI32(Ligne, cs::C, reference::LireI32(Net, 40));
    reference::EcrireI32(Ligne, cs::D, reference::LireI32(Net, 44));
    reference::EcrireU8(Ligne, cs::Defaut, reference::LireU8(Net, 48));
    reference::EcrireI32(Ligne, cs::E, reference::LireI32(Net, 52));
    reference::EcrireI32(Ligne, cs::F, reference::LireI32(Net, 56));
    reference::EcrireI32(Ligne, cs::G, reference::LireI32(Net, 60));
    const auto* semaines = static_cast<const std::uint8_t*>(Net) + 64;
    // An all-zero incoming set is not copied, so the row keeps weeks 1 to 41.
    if (!SemainesVides(semaines)) std::memcpy(static_cast<std::uint8_t*>(Ligne) + cs::Semaines, semaines, 7);
    return true;
}

bool UniteStatuts::LigneVersNet(const void* Ligne, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const std::int32_t taille = TailleNet();
    // The record is zeroed to the current size, so the byte after the name and the tail of the old
    // layouts go out as zero.
    std::memset(Net, 0, static_cast<std::size_t>(taille));
    reference::EcrireChaine(Net, 0, cs::LongueurNom, reference::LireChaine(Ligne, cs::Nom, cs::LongueurNom));
    reference::EcrireI32(Net, 32, reference::LireI32(Ligne, cs::A));
    reference::EcrireI32(Net, 36, reference::LireI32(Ligne, cs::B));
    // The old layouts drop C, E, F, G and the weeks.
    if (taille < 72) {
        reference::EcrireI32(Net, 40, reference::LireI32(Ligne, cs::D));
        reference::EcrireU8(Net, 44, reference::LireU8(Ligne, cs::Defaut));
        return true;
    }
    reference::EcrireI32(Net, 40, reference::LireI32(Ligne, cs::C));
    reference::EcrireI32(Net, 44, reference::LireI32(Ligne, cs::D));
    reference::EcrireU8(Net, 48, reference::LireU8(Ligne, cs::Defaut));
    reference::EcrireI32(Net, 52, reference::LireI32(Ligne, cs::E));
    reference::EcrireI32(Net, 56, reference::LireI32(Ligne, cs::F));
    reference::EcrireI32(Net, 60, reference::LireI32(Ligne, cs::G));
    std::memcpy(static_cast<std::uint8_t*>(Net) + 64, static_cast<const std::uint8_t*>(Ligne) + cs::Semaines,
                7);
    return true;
}

// Installs the table unit, then the family 03 executor.
void InstallerUniteStatuts() {
    InstallerUniteReference<UniteStatuts>();
    InstallerExecuteurStatuts();
}

void DefinirValeursStatutsPreferences(std::int32_t F, std::int32_t G) {
    StatutsPreferences().AnciennesValeurs = {F, G};
}

void ReinitialiserStatuts() {
    ExecuterReinitialisation(kReinitialiserStatuts, [] {
        // A name that already exists makes that create fail, and the rest still run.
        for (const TDefaut& d : kStatutsParDefaut)
            CreerStatut(d.Nom, d.A, d.B, d.D);
        // Worked case: PEG gives (143500 - 84000 - 0 - 18450) / 84000 = 0.48869, times 10000 =
        // 4886.9, rounded 4887, an exact match, so PEG becomes the default.
        if (StatutParDefaut() == 0) ChoisirStatutParRatio(4887);
    });
}

bool CreerStatut(std::string_view Nom, std::int32_t A, std::int32_t B, std::int32_t D) {
    // Truncated to 30 bytes before both the request and the local row use it.
    const std::string nom(Nom.substr(0, cs::LongueurNom));
    TChangementLigne c;
    c.Code = kCreerStatut;
    c.Genre = TypeChangementLigne::Creation;
    c.Table = UniteStatuts::Table;
    c.TailleArticle = cs::TailleLigne;
    c.NumeroTable = NumerosTables()[UniteStatuts::IndiceTable];
    // Request layout: name at 0 (30 bytes), byte 31 zero, then A at 32, B at 36 and D at 40, 44
    // bytes in all. The lambdas hold a copy of nom, not the caller's string_view.
    c.ConstruireRequete = [nom, A, B, D] {
        TRequeteTraitement r;
        r.Donnees.assign(44, 0);
        reference::EcrireChaine(r.Donnees.data(), 0, cs::LongueurNom, nom);
        reference::EcrireI32(r.Donnees.data(), 32, A);
        reference::EcrireI32(r.Donnees.data(), 36, B);
        reference::EcrireI32(r.Donnees.data(), 40, D);
        return r;
    };
    // The local fill starts a fresh row with defaults, so C, E, F, G and the weeks take their
    // cleared values.
    c.Remplir = [nom, A, B, D] {
        UStatuts::NouvelleLigne();
        void* l = UniteStatuts::Table;
        ViderLigne(l);
        reference::EcrireChaine(l, cs::Nom, cs::LongueurNom, nom);
        reference::EcrireI32(l, cs::A, A);
        reference::EcrireI32(l, cs::B, B);
        reference::EcrireI32(l, cs::D, D);
    };
    c.TrouverParNumero = &UStatuts::TrouverParNumero;
    return ExecuterChangementLigne(c);
}

// Acts on the current row, so the caller must select it first; its number is read now and sent as
// the parameter, with the flag as one data byte.
bool DefinirStatutDefaut(bool Defaut) {
    if (UniteStatuts::Table == nullptr) return false;
    const std::uint8_t valeur = Defaut ? 1 : 0;
    TChangementLigne c;
    c.Code = kDefinirStatutDefaut;
    c.Genre = TypeChangementLigne::Modification;
    c.Table = UniteStatuts::Table;
    c.TailleArticle = cs::TailleLigne;
    c.NumeroTable = NumerosTables()[UniteStatuts::IndiceTable];
    const std::int32_t numero = I(cs::Numero);
    c.ConstruireRequete = [numero, valeur] {
        TRequeteTraitement r = RequeteOctet(valeur);
        r.Parametre = numero;
        return r;
    };
    c.Remplir = [valeur] { reference::EcrireU8(UniteStatuts::Table, cs::Defaut, valeur); };
    c.TrouverParNumero = &UStatuts::TrouverParNumero;
    return ExecuterChangementLigne(c);
}

// Clears the row buffer, sets only the flag to 1 and searches key 3; XiStatut 1 counts as found.
// The cursor is saved and restored, so the current row is kept.
std::uint32_t StatutParDefaut() {
    TypeTableXi t = UniteStatuts::Table;
    if (t == nullptr) return 0;
    UStatuts::SauverCurseur();
    UStatuts::Vider();
    reference::EcrireU8(t, cs::Defaut, 1);
    XiChercherParCle(t, cs::CleDefaut);
    const std::uint32_t r = XiStatut == 1 ? XiNumeroCourant(t) : 0;
    UStatuts::RestaurerCurseur();
    return r;
}

// Clears the flag on the old default only when it is another row and can be read. When the target
// already carries the flag, no request is made and the result is true.
bool ChoisirStatutDefaut(std::uint32_t Enregistrement) {
    TypeTableXi t = UniteStatuts::Table;
    if (t == nullptr) return false;
    const std::uint32_t ancien = StatutParDefaut();
    if (ancien != 0 && ancien != Enregistrement && XiLireNumero(t, ancien)) DefinirStatutDefaut(false);
    if (!XiLireNumero(t, Enregistrement)) return false;
    if (reference::LireU8(t, cs::Defaut) != 0) return true;
    return DefinirStatutDefaut(true);
}

// Uses the current row. B <= 0 gives 0, which also avoids dividing by zero. Casting A first makes
// the whole subtraction run in double.
double RatioStatut() {
    if (UniteStatuts::Table == nullptr) return 0;
    const std::int32_t b = I(cs::B);
    if (b <= 0) return 0;
    const double reste = static_cast<double>(I(cs::A)) - b - I(cs::C) - I(cs::D);
    return reste / b;
}

// Example: Valeur 1000 with PEG's 0.48869 gives 488.69, rounded to 489.
std::int32_t ValeurSelonRatio(std::int32_t Valeur) {
    return static_cast<std::int32_t>(std::lround(Valeur * RatioStatut()));
}

// Strict < keeps the first of equal distances. The break comes after the update, so the exact
// match is recorded unless an earlier row was closer.
std::uint32_t StatutLePlusProche(std::int32_t Cible, double Ecart) {
    TypeTableXi t = UniteStatuts::Table;
    if (t == nullptr) return 0;
    std::uint32_t meilleur = 0;
    for (bool ok = XiPremier(t, cs::CleNumero); ok; ok = XiSuivant(t, cs::CleNumero)) {
        const double r = RatioStatut() * 10000;
        const double e = std::fabs(r - Cible);
        if (e < Ecart) {
            Ecart = e;
            meilleur = XiNumeroCourant(t);
        }
        if (std::lround(r) == Cible) break;
    }
    return meilleur;
}

bool ChoisirStatutParRatio(std::int32_t Cible) {
    // With infinity any row qualifies, so 0 means the table is empty.
    const std::uint32_t meilleur = StatutLePlusProche(Cible, std::numeric_limits<double>::infinity());
    if (meilleur == 0) return false;
    return ChoisirStatutDefaut(meilleur);
}

bool ChercherStatut(std::int32_t Numero) {
    return UStatuts::TrouverParNumero(static_cast<std::uint32_t>(Numero));
}

// 0x80030004 lives in the preferences block's record (StatutsPreferences), which its reader fills after
// the other status parameters: one value for both.
const TParametresStatuts& ParametresStatuts() {
    gParametres.Valeur0004 = StatutsPreferences().Statut0004;
    return gParametres;
}

// Writes both copies of Valeur0004 and sends no request.
void AffecterParametresStatuts(const TParametresStatuts& Valeurs) {
    gParametres = Valeurs;
    StatutsPreferences().Statut0004 = Valeurs.Valeur0004;
}

// Each setter gives ModifierParametre the field, the new value, Local, and a builder of the
// request data.
bool DefinirStatutFenetre(bool Valeur, bool Local) {
    return ModifierParametre<bool>(kDefinirStatutFenetre, gParametres.StatutFenetre, Valeur, Local,
                                   [Valeur] { return RequeteOctet(Valeur ? 1 : 0); });
}
bool DefinirPremierePlaceFenetre(std::int32_t Valeur, bool Local) {
    return ModifierParametre<std::int32_t>(kDefinirPremierePlaceFenetre, gParametres.PremierePlaceFenetre,
                                           Valeur, Local, [Valeur] { return RequeteParametre(Valeur); });
}
bool DefinirDernierePlaceFenetre(std::int32_t Valeur, bool Local) {
    return ModifierParametre<std::int32_t>(kDefinirDernierePlaceFenetre, gParametres.DernierePlaceFenetre,
                                           Valeur, Local, [Valeur] { return RequeteParametre(Valeur); });
}
bool DefinirLongueurFenetre(std::int32_t Valeur, bool Local) {
    return ModifierParametre<std::int32_t>(kDefinirLongueurFenetre, gParametres.LongueurFenetre, Valeur,
                                           Local, [Valeur] { return RequeteParametre(Valeur); });
}
bool DefinirValeur0004(std::uint8_t Valeur, bool Local) {
    // Compared here because the local action sets two fields. For example, value 10 also sets
    // StatutFenetre to true.
    if (gParametres.Valeur0004 == Valeur) return false;
    return ExecuterReglage(
        kDefinirValeur0004, Local, [Valeur] { return RequeteOctet(Valeur); },
        [Valeur] {
            gParametres.Valeur0004 = Valeur;
            gParametres.StatutFenetre = Valeur != 0;
        });
}

// Runs with Local true, so each change applies without sending. The byte codes need at least one
// non-null data byte; unknown codes give false.
bool ExecuterRequeteStatuts(uint32_t Code, uint32_t Parametre, uint32_t Taille, const uint8_t* Donnees) {
    const auto valeur = static_cast<std::int32_t>(Parametre);
    switch (Code) {
        case kDefinirStatutFenetre:
            return Taille >= 1 && Donnees != nullptr && DefinirStatutFenetre(Donnees[0] != 0, true);
        case kDefinirPremierePlaceFenetre:
            return DefinirPremierePlaceFenetre(valeur, true);
        case kDefinirDernierePlaceFenetre:
            return DefinirDernierePlaceFenetre(valeur, true);
        case kDefinirLongueurFenetre:
            return DefinirLongueurFenetre(valeur, true);
        case kDefinirValeur0004:
            return Taille >= 1 && Donnees != nullptr && DefinirValeur0004(Donnees[0], true);
        default:
            return false;
    }
}

// Edge trace with P 20 and H 12: first place 10, last place 22 ≥ 20 so 11, gap 1, length 12
// lowered to 0 and then raised to 1.
void NormaliserParametresStatut(bool AvecValeurs, std::int32_t P, std::int32_t H) {
    TParametresStatuts& s = gParametres;
    if (!AvecValeurs) s.StatutFenetre = false;
    const std::int32_t moitie = P / 2;
    // When values are kept, the first place is replaced only if it is 0 or beyond P - 2.
    if (!AvecValeurs || s.PremierePlaceFenetre == 0 || s.PremierePlaceFenetre > P - 2)
        s.PremierePlaceFenetre = H < moitie ? moitie - H : moitie;
    // The last place is recomputed when it does not follow the first or falls outside the day,
    // then lowered to first + 1 if it still reaches P.
    if (!AvecValeurs || s.PremierePlaceFenetre >= s.DernierePlaceFenetre || s.DernierePlaceFenetre >= P) {
        s.DernierePlaceFenetre = moitie + H;
        if (s.PremierePlaceFenetre >= s.DernierePlaceFenetre)
            s.DernierePlaceFenetre = H + s.PremierePlaceFenetre;
        if (s.DernierePlaceFenetre >= P) s.DernierePlaceFenetre = s.PremierePlaceFenetre + 1;
    }
    const std::int32_t ecart = s.DernierePlaceFenetre - s.PremierePlaceFenetre;
    // The length defaults to H, capped at half the gap, and is at least 1.
    if (!AvecValeurs || s.LongueurFenetre == 0 || s.LongueurFenetre > ecart) {
        s.LongueurFenetre = H;
        if (ecart / 2 < s.LongueurFenetre) s.LongueurFenetre = ecart / 2;
        if (s.LongueurFenetre < 1) s.LongueurFenetre = 1;
    }
    // Both copies go back to 29.
    if (!AvecValeurs) s.Valeur0004 = StatutsPreferences().Statut0004 = 29;
}
