/*
 * Converts student rows between the replica record and the network record, whose layout depends on
 * the base version, defines the table's keys, and offers lookups and the birth date as text.
 * FormatEleve picks one of five layouts from the base version; NetVersLigne and LigneVersNet read
 * every field at that layout's offset and skip a field whose offset is -1. References travel
 * through EnregistrementDeReference and ReferenceDEnregistrement with the index of the table they
 * point to. The lookups read the table through UEleve::Lecteur or the Xi calls, and the helpers
 * guarded on UEleve::Table do nothing while it is null.
 */
#include "timetable/students/eleve.h"

#include <algorithm>
#include <cstring>

#include "clientserver/codec/codage.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/tables_replique.h"
#include "timetable/calendar/dates_domaine.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/unite_reference.h"
#include "timetable/resources/references_reseau.h"

namespace {

// Table indices passed to the reference conversions for admission modes, countries and places; the
// sample test passes the same values.
constexpr std::int32_t kTableModalites = 4;
constexpr std::int32_t kTablePays = 5;
constexpr std::int32_t kTableLieux = 6;

// The code travels as a character array of 13 bytes, of which at most 12 characters are read.
constexpr std::size_t kOctetsCodeEleve = 13;
constexpr int kHautCodeEleve = 11;

// 31/12/9999, the last date a four-digit year writes.
constexpr double kDerniereDate = 2958465.0;

// Offsets of the fields in each layout of the network record; -1 for a field the layout lacks. Identifiant
// is at 0 in every layout.
struct TDisposition {
    // The network record's size in this layout, the number of bytes LigneVersNet clears.
    std::int32_t Taille;
    int IdentifiantTexte, Nom, ChampEleve1, Prenom, ChampEleve2, ChampEleve3, ChampEleve4, Lieu1, ChampEleve5,
        ChampEleve6, ChampEleve7, DateNaissance, Lieu2, Pays, IndicateurEleve1, IndicateurEleve2, ChampEleve8,
        ModaliteAdmission, ChampEleve9, IndicateurEleve3, CodeEleve, CodeUtilisateur;
};

// Disposition indexes this array by the format's numeric value, so the rows must stay in the order
// of TypeFormatEleve. DateNaissance, IndicateurEleve1, IndicateurEleve2 and CodeEleve have an
// offset in every row, and the conversions use them with no -1 check, so a new layout must give
// them one too.
constexpr TDisposition kDispositions[] = {
    // below 4.0.1
    {184, -1, 4, -1, 30, -1, -1, -1, -1, -1, -1, 56, 80, 88, 92, 96, 104, -1, -1, 105, -1, 166, 179},
    // below 4.0.6
    {448, -1,  4,   30,  56,  84,  145, 206, 212, 216, 237, 258,
     280, 288, 292, 296, 304, 305, -1,  366, -1,  427, 440},
    // below 4.0.9
    {456, -1,  4,   30,  56,  84,  145, 206, 212, 216, 237, 258,
     280, 288, 292, 296, 304, 305, 368, 372, -1,  433, 446},
    // below 5.0.9
    {536, 4,   85,  111, 137, 164, 225, 286, 292, 296, 317, 338,
     360, 368, 372, 376, 384, 385, 448, 452, -1,  513, 526},
    // 5.0.9 and later
    {536, 4,   85,  111, 137, 164, 225, 286, 292, 296, 317, 338,
     360, 368, 372, 376, 384, 385, 448, 452, 513, 514, 527},
};

// No bounds check: Format must be one of the five layouts.
const TDisposition& Disposition(TypeFormatEleve Format) {
    return kDispositions[static_cast<std::size_t>(Format)];
}

// A field the layout lacks stays as the cleared row holds it: empty.
template <std::size_t N>
void LireTexte(TTexteCourt<N>& Texte, const std::uint8_t* Net, int Decalage) {
    // A skipped field keeps what the cleared row holds, since NetVersLigne clears the row before
    // reading.
    if (Decalage >= 0) Texte.Lire(Net + Decalage);
}

template <std::size_t N>
void EcrireTexte(const TTexteCourt<N>& Texte, std::uint8_t* Net, int Decalage) {
    // A skipped field leaves the bytes LigneVersNet cleared.
    if (Decalage >= 0) Texte.Ecrire(Net + Decalage);
}

std::int32_t LireReference(std::int32_t Indice, const std::uint8_t* Net, int Decalage) {
    // A layout without the reference reads 0.
    if (Decalage < 0) return 0;
    return static_cast<std::int32_t>(EnregistrementDeReference(Indice, DecoderFixe32(Net + Decalage)));
}

void EcrireReference(std::int32_t Indice, std::int32_t Enregistrement, std::uint8_t* Net, int Decalage) {
    if (Decalage >= 0)
        EncoderFixe32(Net + Decalage,
                      ReferenceDEnregistrement(Indice, static_cast<std::uint32_t>(Enregistrement)));
}

std::uint8_t LireOctet(const std::uint8_t* Net, int Decalage, std::uint8_t Absent) {
    // NetVersLigne passes 0 as the absent value for the first two indicators and 1 for
    // IndicateurEleve3, so rows from layouts without it read 1.
    return Decalage < 0 ? Absent : Net[Decalage];
}

// The code's character array turned into a text: at most 12 characters, up to the first NUL.
std::string LireCode(const std::uint8_t* Net) {
    std::string code = TableauCaracteresVersChaine(reinterpret_cast<const char*>(Net), kHautCodeEleve);
    const std::size_t fin = code.find('\0');
    // Padding after the code is cut: bytes A, B, NUL, NUL give "AB".
    if (fin != std::string::npos) code.resize(fin);
    return code;
}

}  // namespace

TypeFormatEleve FormatEleve() {
    using reference::BaseAvant;
    if (BaseAvant(4, 0, 1)) return TypeFormatEleve::Avant401;
    if (BaseAvant(4, 0, 6)) return TypeFormatEleve::Avant406;
    if (BaseAvant(4, 0, 9)) return TypeFormatEleve::Avant409;
    if (BaseAvant(5, 0, 9)) return TypeFormatEleve::Avant509;
    return TypeFormatEleve::Courant;
}

std::int32_t TailleNetEleve(TypeFormatEleve Format) {
    return Disposition(Format).Taille;
}

void (*const UEleve::Reinitialiser)() = &ReinitialiserEleves;

void UEleve::DefinirCles() {
    TypeArticleEleve* l = Ligne();
    // Every text field of a key uses the short-string comparison over its TTexteCourt size.
    const auto texte = [&](std::int32_t cle, std::int32_t champ, const void* adresse, std::int32_t taille) {
        XiDefinirChampCle(Table, cle, champ, adresse, taille, ComparerChaineCourte);
    };
    constexpr std::int32_t tNom = TTexteCourt<25>::Taille;
    // Each XiDefinirCle gives the count of fields the following XiDefinirChampCle calls fill,
    // numbered from 1.
    XiDefinirCle(Table, kCleEleveNumero, 1, false);
    XiDefinirChampCle(Table, kCleEleveNumero, 1, &l->Numero, 4, ComparerLongInt);
    XiDefinirCle(Table, kCleEleveNomPrenomNaissance, 3, true);
    texte(kCleEleveNomPrenomNaissance, 1, &l->Nom, tNom);
    texte(kCleEleveNomPrenomNaissance, 2, &l->Prenom, tNom);
    XiDefinirChampCle(Table, kCleEleveNomPrenomNaissance, 3, &l->DateNaissance, 8, ComparerDouble);
    XiDefinirCle(Table, kCleEleveIndicateursNom, 4, false);
    // The two local indicator bytes lead this key with the inverse byte comparison, then the name
    // and the first name.
    XiDefinirChampCle(Table, kCleEleveIndicateursNom, 1, &l->IndicateurLocal1, 1, ComparerOctetInverse);
    XiDefinirChampCle(Table, kCleEleveIndicateursNom, 2, &l->IndicateurLocal2, 1, ComparerOctetInverse);
    texte(kCleEleveIndicateursNom, 3, &l->Nom, tNom);
    texte(kCleEleveIndicateursNom, 4, &l->Prenom, tNom);
    XiDefinirCle(Table, kCleEleveChamp7, 1, false);
    texte(kCleEleveChamp7, 1, &l->ChampEleve7, TTexteCourt<16>::Taille);
    XiDefinirCle(Table, kCleEleveIdentifiant, 1, true);
    XiDefinirChampCle(Table, kCleEleveIdentifiant, 1, &l->Identifiant, 4, ComparerCardinal);
    XiDefinirCle(Table, kCleEleveIdentifiantTexte, 1, false);
    texte(kCleEleveIdentifiantTexte, 1, &l->IdentifiantTexte, TTexteCourt<80>::Taille);
    XiDefinirCle(Table, kCleEleveNomNaissance, 2, false);
    texte(kCleEleveNomNaissance, 1, &l->Nom, tNom);
    XiDefinirChampCle(Table, kCleEleveNomNaissance, 2, &l->DateNaissance, 8, ComparerDouble);
    XiDefinirCle(Table, kCleEleveNomPrenom, 2, false);
    texte(kCleEleveNomPrenom, 1, &l->Nom, tNom);
    texte(kCleEleveNomPrenom, 2, &l->Prenom, tNom);
}

bool UEleve::NetVersLigne(const void* Net, void* Ligne, std::uint32_t Numero, TypeGenreModif Genre) {
    // A deletion carries no data, so nothing is converted and the row is left as is.
    if (Genre == GM_Suppression) return true;
    const auto* n = static_cast<const std::uint8_t*>(Net);
    auto* l = static_cast<TypeArticleEleve*>(Ligne);
    const TypeFormatEleve format = FormatEleve();
    const TDisposition& d = Disposition(format);

    // A creation starts from a cleared row, never from the row the buffer held; a modification keeps the
    // local indicators and, below 4.0.1, the admission mode.
    TypeArticleEleve avant;
    // The previous row is copied before clearing so a modification can restore the fields the
    // network record does not carry.
    std::memcpy(static_cast<void*>(&avant), l, sizeof avant);
    std::memset(static_cast<void*>(l), 0, sizeof *l);
    if (Genre != GM_Creation) {
        l->IndicateurLocal1 = avant.IndicateurLocal1;
        l->IndicateurLocal2 = avant.IndicateurLocal2;
        // Below 4.0.1 the record has no admission mode, so the row keeps the one it had.
        if (format == TypeFormatEleve::Avant401) l->ModaliteAdmission = avant.ModaliteAdmission;
    } else {
        // A created row gets the local indicators 1 and 0.
        l->IndicateurLocal1 = 1;
        l->IndicateurLocal2 = 0;
    }

    l->Numero = static_cast<std::int32_t>(Numero);
    l->Identifiant = static_cast<std::int32_t>(DecoderFixe32(n));
    std::int32_t& compteur = CompteursTables()[kIndiceCompteurEleves];
    // The counter only rises to the highest identifier seen: at 5, reading identifier 9 sets it to
    // 9; reading 3 leaves it.
    if (l->Identifiant > compteur) compteur = l->Identifiant;

    LireTexte(l->IdentifiantTexte, n, d.IdentifiantTexte);
    LireTexte(l->Nom, n, d.Nom);
    LireTexte(l->ChampEleve1, n, d.ChampEleve1);
    LireTexte(l->Prenom, n, d.Prenom);
    LireTexte(l->ChampEleve2, n, d.ChampEleve2);
    LireTexte(l->ChampEleve3, n, d.ChampEleve3);
    LireTexte(l->ChampEleve4, n, d.ChampEleve4);
    l->Lieu1 = LireReference(kTableLieux, n, d.Lieu1);
    LireTexte(l->ChampEleve5, n, d.ChampEleve5);
    LireTexte(l->ChampEleve6, n, d.ChampEleve6);
    LireTexte(l->ChampEleve7, n, d.ChampEleve7);
    // Read with no -1 check, as every layout has a birth date.
    l->DateNaissance = DecoderFixeDouble(n + d.DateNaissance);
    l->Lieu2 = LireReference(kTableLieux, n, d.Lieu2);
    l->Pays = LireReference(kTablePays, n, d.Pays);
    l->IndicateurEleve1 = LireOctet(n, d.IndicateurEleve1, 0);
    l->IndicateurEleve2 = LireOctet(n, d.IndicateurEleve2, 0);
    LireTexte(l->ChampEleve8, n, d.ChampEleve8);
    // The guard keeps the admission mode restored above below 4.0.1, which LireReference would
    // otherwise reset to 0.
    if (d.ModaliteAdmission >= 0)
        l->ModaliteAdmission = LireReference(kTableModalites, n, d.ModaliteAdmission);
    LireTexte(l->ChampEleve9, n, d.ChampEleve9);
    l->IndicateurEleve3 = LireOctet(n, d.IndicateurEleve3, 1);
    l->CodeEleve.Affecter(LireCode(n + d.CodeEleve));
    LireTexte(l->CodeUtilisateur, n, d.CodeUtilisateur);
    return true;
}

bool UEleve::LigneVersNet(const void* Ligne, void* Net, std::uint32_t Numero, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* n = static_cast<std::uint8_t*>(Net);
    // The const is cast away because the number is written back into the row at the end.
    auto* l = static_cast<TypeArticleEleve*>(const_cast<void*>(Ligne));
    // The current layout wherever the record has its size; an older, shorter record keeps its own.
    TypeFormatEleve format = FormatEleve();
    // Both older layouts of 536 bytes match the current size, so a base below 5.0.9 with such a
    // layout is written in the current one, code included.
    if (TailleNetEleve(format) == TailleNetEleve(TypeFormatEleve::Courant)) format = TypeFormatEleve::Courant;
    const TDisposition& d = Disposition(format);
    // Net must hold the layout's full size; absent fields and padding go as zeros.
    std::memset(n, 0, static_cast<std::size_t>(d.Taille));

    EncoderFixe32(n, static_cast<std::uint32_t>(l->Identifiant));
    EcrireTexte(l->IdentifiantTexte, n, d.IdentifiantTexte);
    EcrireTexte(l->Nom, n, d.Nom);
    EcrireTexte(l->ChampEleve1, n, d.ChampEleve1);
    EcrireTexte(l->Prenom, n, d.Prenom);
    EcrireTexte(l->ChampEleve2, n, d.ChampEleve2);
    EcrireTexte(l->ChampEleve3, n, d.ChampEleve3);
    EcrireTexte(l->ChampEleve4, n, d.ChampEleve4);
    EcrireReference(kTableLieux, l->Lieu1, n, d.Lieu1);
    EcrireTexte(l->ChampEleve5, n, d.ChampEleve5);
    EcrireTexte(l->ChampEleve6, n, d.ChampEleve6);
    EcrireTexte(l->ChampEleve7, n, d.ChampEleve7);
    EncoderFixeDouble(n + d.DateNaissance, l->DateNaissance);
    EcrireReference(kTableLieux, l->Lieu2, n, d.Lieu2);
    EcrireReference(kTablePays, l->Pays, n, d.Pays);
    // Written with no -1 check, as every layout has both indicators.
    n[d.IndicateurEleve1] = l->IndicateurEleve1;
    n[d.IndicateurEleve2] = l->IndicateurEleve2;
    EcrireTexte(l->ChampEleve8, n, d.ChampEleve8);
    EcrireReference(kTableModalites, l->ModaliteAdmission, n, d.ModaliteAdmission);
    EcrireTexte(l->ChampEleve9, n, d.ChampEleve9);
    if (d.IndicateurEleve3 >= 0) n[d.IndicateurEleve3] = l->IndicateurEleve3;
    // Copies at most 13 characters of the code; the bytes after a shorter code stay zero from the
    // clearing.
    std::memcpy(n + d.CodeEleve, l->CodeEleve.Car, std::min(l->CodeEleve.Nombre(), kOctetsCodeEleve));
    EcrireTexte(l->CodeUtilisateur, n, d.CodeUtilisateur);
    // A number of 0 leaves the row's own number.
    if (Numero != 0) l->Numero = static_cast<std::int32_t>(Numero);
    return true;
}

void ReinitialiserEleves() {
    // Resets the students through the shared reset executor with the students' code and no data.
    ExecuterReinitialisation(kReinitialiserEleves, {});
}

void SauverEleveCourant() {
    if (UEleve::Table != nullptr) XiSauverPointeur(UEleve::Table);
}

void RestaurerEleveCourant() {
    if (UEleve::Table != nullptr) XiRestaurerPointeur(UEleve::Table);
}

bool ChercherEleveParNumero(std::uint32_t Numero) {
    return TUniteReference<UEleve>::TrouverParNumero(Numero);
}

std::uint32_t EleveParNumero(std::uint32_t Numero) {
    TypeArticleEleve image{};
    image.Numero = static_cast<std::int32_t>(Numero);
    // The image holds only the number, for a search on the number key; EleveNumeroExiste reads a 0
    // answer as no such student.
    return UEleve::Lecteur().Premiere(UEleve::CleNumero, image).Numero;
}

std::int32_t NumeroEleve(std::uint32_t Enregistrement) {
    const TypeArticleEleve* l = UEleve::Lecteur().Ligne(Enregistrement);
    // An unknown record gives the number 0.
    return l != nullptr ? l->Numero : 0;
}

bool EleveExiste(std::uint32_t Enregistrement) {
    return UEleve::Lecteur().Ligne(Enregistrement) != nullptr;
}

bool EleveNumeroExiste(std::uint32_t Numero) {
    return EleveParNumero(Numero) != 0;
}

bool ParcourirEleves(std::int32_t Cle, TMethode Methode, void* Donnee) {
    // Without a table or an assigned method nothing is walked and the answer is false.
    if (UEleve::Table == nullptr || !Methode.Assignee()) return false;
    return XiParcourirMethode(UEleve::Table, Cle, Donnee, Methode, TMethode{}, nullptr, true);
}

std::vector<std::uint32_t> ElevesParCle(std::int32_t Cle) {
    std::vector<std::uint32_t> eleves;
    // An empty list without a table or for a key outside 0 to NombreCles, both ends included.
    if (UEleve::Table == nullptr || Cle < 0 || Cle > UEleve::NombreCles) return eleves;
    for (const TLigneLue<TypeArticleEleve> l : UEleve::Lecteur().Toutes(Cle))
        eleves.push_back(l.Numero);
    return eleves;
}

std::string DateNaissanceEleve(const TypeArticleEleve& Ligne) {
    const double date = Ligne.DateNaissance;
    // Not set at 0 or below; past the last four-digit year (or not a number) there is no date to write.
    if (!(date > 0.0) || !(date < kDerniereDate + 1.0)) return {};
    return FormaterDate("dd/mm/yyyy", date);
}

std::string DateNaissanceEleve(std::uint32_t Eleve) {
    const TypeArticleEleve* l = UEleve::Lecteur().Ligne(Eleve);
    // An unknown record gives an empty text.
    return l != nullptr ? DateNaissanceEleve(*l) : std::string();
}

std::string DateNaissanceEleveCourant() {
    if (UEleve::Table == nullptr) return {};
    // Formats the current row of the buffer, whatever row was read last.
    return DateNaissanceEleve(*UEleve::Ligne());
}
