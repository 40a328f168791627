/*
 * Stores the weightings table's rows and turns weighting values into display texts. The table
 * unit's declaration picks the network decoder: bases older than 3.0.21 go through a decoder whose
 * scale flags are set by record 4 and then apply to every later record of that reading, and
 * Declarer clears those flags each time. Changes go through the change path
 * (ExecuterChangementLigne): it sends a request record and fills the local row. Key 2 is unique on
 * the value, so creating a duplicate fails. Each text format reads the value in units of 1/36000.
 */
#include "timetable/calendar/ponderations.h"

#include <array>
#include <cstring>

#include "clientserver/data/net_base.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "foundation/serialization/codage_fixe.h"
#include "foundation/system/version.h"
#include "foundation/text/texte_nombre.h"
#include "foundation/trace/traceur_format.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/calendar/textes_traduits.h"

namespace {

using TUnite = TUniteTable<TUnitePonderations>;

// The scale of the values of a base older than 3.0.21, decided by its record numbered 4.
bool gDiviser36 = false;
// Only one of the two flags can be set by a given record 4; both stay set until
// EffacerEchellesPonderations runs.
bool gMultiplier36 = false;

}  // namespace

// Declarer calls this before each reading, so a scale found in one old base does not carry over to
// the next.
void EffacerEchellesPonderations() {
    gDiviser36 = gMultiplier36 = false;
}

// Records read before record 4 are stored unscaled, record 4 itself is scaled, and so is every
// record after it. For example, a record 4 of 1296000 becomes 36000, and a later 72000 becomes
// 2000; a record 4 of 1000 becomes 36000, and a later 500 becomes 18000.
bool PonderationNetVersLigneAvant3021(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre) {
    // A deletion carries no value to decode, so the row is left as it is.
    if (Genre == GM_Suppression) return true;
    auto* l = static_cast<TLignePonderation*>(Ligne);
    l->Numero = static_cast<std::int32_t>(Numero);
    std::int32_t v = static_cast<std::int32_t>(DecoderFixe32(static_cast<const std::uint8_t*>(Net)));
    if (Numero == 4) {
        if (v == 1296000) gDiviser36 = true;
        if (v == 1000) gMultiplier36 = true;
    }
    if (gDiviser36) v /= 36;
    if (gMultiplier36) v *= 36;
    l->Valeur = v;
    return true;
}

namespace {

// Takes the format from the translation, or from the French default when there is none, then fills
// in the arguments.
std::string Formater(std::string_view Cle, std::string_view Defaut,
                     std::initializer_list<TArgumentFormat> a) {
    const std::string format = TexteTraduit(Cle, Defaut);
    return FormaterTexte(format, std::span<const TArgumentFormat>(a.begin(), a.size()));
}

// One hour is 36000 units, one minute 600, one second 10, and a tenth of a second 1. For 36615: h
// = 1, m = 615 / 600 = 1, r = 15, so the text is "1h01mn01,5s". For 36610 the tenths are 0, giving
// "1h01mn01s". Without seconds, both give "1h01". A value of 36000 gives "1h".
std::string TexteHeures(std::int32_t v, bool AvecSecondes) {
    const std::int32_t h = v / 36000;
    const std::int32_t m = (v % 36000) / 600;
    const std::int32_t r = v - h * 36000 - m * 600;
    if (AvecSecondes && r % 10 != 0)
        return Formater("VelAffPonderationFormatHMSD", "%dh%.2dmn%.2d,%ds", {h, m, r / 10, r % 10});
    if (AvecSecondes && r / 10 != 0)
        return Formater("VelAffPonderationFormatHMS", "%dh%.2dmn%.2ds", {h, m, r / 10});
    if (m == 0) return Formater("VelAffPonderationFormatH", "%dh", {h});
    return Formater("VelAffPonderationFormatHM", "%dh%.2d", {h, m});
}

// Divides by 36000 to get hours with three decimals; 27000 gives 0.750. The '.' from snprintf is
// then replaced by the separator that detail::SeparateurDecimal returns.
std::string TexteDecimal(std::int32_t v) {
    const double q = static_cast<double>(v) / 36000.0;
    char tampon[64];
    std::snprintf(tampon, sizeof tampon, "%.3f", q);
    std::string t = tampon;
    const char sep = detail::SeparateurDecimal();
    for (char& c : t)
        if (c == '.') c = sep;
    return t;
}

}  // namespace

// Hooks the table unit's reset to ReinitialiserPonderations.
void (*const TUnitePonderations::Reinitialiser)() = &ReinitialiserPonderations;

// Key 2 compares the 4-byte Valeur field with ComparerCardinal; the header describes it as unique,
// which is what makes duplicate values fail.
void TUnitePonderations::DefinirCles() {
    XiDefinirCle(Table, 2, 1, true);
    XiDefinirChampCle(Table, 2, 1, &Ligne()->Valeur, 4, ComparerCardinal);
}

// Decoder for current bases: the 4-byte record holds the value unscaled, and the row number is the
// network record number.
bool TUnitePonderations::NetVersLigne(const void* Net, void* Ligne, uint32_t Numero, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    auto* l = static_cast<TLignePonderation*>(Ligne);
    l->Numero = static_cast<std::int32_t>(Numero);
    l->Valeur = static_cast<std::int32_t>(DecoderFixe32(static_cast<const std::uint8_t*>(Net)));
    return true;
}

// Only the value goes into the network record; the number is not written.
bool TUnitePonderations::LigneVersNet(const void* Ligne, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    EncoderFixe32(static_cast<std::uint8_t*>(Net),
                  static_cast<std::uint32_t>(static_cast<const TLignePonderation*>(Ligne)->Valeur));
    return true;
}

// With no base, or a base at 3.0.21 or later, the plain decoder is used. The flags are cleared
// first so the old-base decoder starts each reading unscaled.
void TUnitePonderations::Declarer() {
    EffacerEchellesPonderations();
    const TNetBase* base = NetBaseZero();
    const bool ancienne = base != nullptr && EstVersionInferieure(base->Version, {3, 0, 21});
    NumerosTables()[IndiceTable] = DeclarerNetXi(
        nullptr, &Table, TailleNet, Tag, ancienne ? &PonderationNetVersLigneAvant3021 : &NetVersLigne,
        &LigneVersNet, &TUnite::ApresChargement, nullptr, nullptr, nullptr, nullptr, nullptr, nullptr,
        &TUnite::TrouverParNumero, nullptr, nullptr);
}

// Declarer is registered after InstallerUnite so that this unit's own declaration is the one
// recorded for its table index.
void InstallerUnitePonderations() {
    InstallerUnite<TUnitePonderations>();
    RoutinesTables()[TUnitePonderations::IndiceTable].Declarer = &TUnitePonderations::Declarer;
}

// Does nothing without a table. After the unit's clear, the row holds the neutral value 36000
// instead of whatever the clear leaves.
void ViderPonderation() {
    if (TUnitePonderations::Table == nullptr) return;
    TUnite::Vider();
    TUnitePonderations::Ligne()->Valeur = kPonderationNeutre;
}

void ReinitialiserPonderations() {
    ExecuterReinitialisation(kCodeReinitialiserPonderations, [] {
        // Runs only when the table exists and is empty, so a second reset, or a reset after a
        // reading, adds nothing. The second 36000 in the list is refused by the unique key, which
        // leaves 13 rows.
        if (TUnitePonderations::Table == nullptr || XiNombreArticles(TUnitePonderations::Table) != 0) return;
        for (std::int32_t v :
             {36000, 0, 9000, 12000, 18000, 24000, 27000, 36000, 45000, 48000, 54000, 60000, 63000, 72000})
            CreerPonderation(v);
    });
}

// The request carries the value as 4 bytes, and Remplir writes the same value into the local row.
// The result is false when the value is already present.
bool CreerPonderation(std::int32_t Valeur) {
    TChangementLigne c;
    c.Code = kCodeCreerPonderation;
    c.Genre = TypeChangementLigne::Creation;
    c.Table = TUnitePonderations::Table;
    c.TailleArticle = TUnitePonderations::TailleLigne;
    c.NumeroTable = NumerosTables()[TUnitePonderations::IndiceTable];
    c.ConstruireRequete = [Valeur] {
        TRequeteTraitement r;
        r.Donnees.assign(4, 0);
        EncoderFixe32(r.Donnees.data(), static_cast<std::uint32_t>(Valeur));
        return r;
    };
    c.Remplir = [Valeur] { TUnitePonderations::Ligne()->Valeur = Valeur; };
    c.TrouverParNumero = &TUnite::TrouverParNumero;
    return ExecuterChangementLigne(c);
}

// Searches key 2 with a row image set to 36000 and makes the match current; the result is false
// when no row has that value.
bool ChercherPonderationNeutre() {
    return ChercherSurCle(
        TUnitePonderations::Table, 2, [] { TUnitePonderations::Ligne()->Valeur = kPonderationNeutre; },
        &TUnite::Vider);
}

// Looks the value up through the reader, so the table cursor does not move; the header gives 0 as
// the result when no neutral row exists.
std::uint32_t NumeroPonderationNeutre() {
    TLignePonderation image{};
    image.Valeur = kPonderationNeutre;
    return TUnitePonderations::Lecteur().Premiere(2, image).Numero;
}

bool TrouverPonderationParNumero(std::uint32_t Numero) {
    return TUnite::TrouverParNumero(Numero);
}

void SauverPonderationCourante() {
    TUnite::SauverCurseur();
}

void RestaurerPonderationCourante() {
    TUnite::RestaurerCurseur();
}

// A mutable process-wide default: assigning through the returned reference changes what format 0
// means in every later call.
std::int32_t& FormatPonderationParDefaut() {
    static std::int32_t format = 6;
    return format;
}

std::string TextePonderation(std::int32_t Valeur, std::int32_t Format) {
    if (Format == 0) Format = FormatPonderationParDefaut();
    // Widened to 64 bits so that v * 60 and v * 1000 cannot overflow for large Int32 values.
    const std::int64_t v = Valeur;
    switch (Format) {
        case 1:
            return std::to_string(Valeur);
        case 2:
            // Minutes: 27000 * 60 / 36000 = 45.
            return std::to_string(v * 60 / 36000);
        case 3:
            return TexteHeures(Valeur, true);
        case 4:
            return TexteHeures(Valeur, false);
        case 5:
            return std::to_string(Valeur) + "/36000";
        case 6:
        case 7:
        case 8: {
            // 36000 factors only into 2, 3 and 5, so dividing out these three primes reduces the
            // fraction fully. 27000/36000 becomes 3/4, 36000 becomes 1 (d = 1, shown as "1"), and
            // 7 stays 7/36000.
            std::int64_t n = v, d = 36000;
            for (std::int64_t p : {2, 3, 5})
                while (n % p == 0 && d % p == 0) {
                    n /= p;
                    d /= p;
                }
            if (Format == 7) return std::to_string(n);
            if (Format == 8) return std::to_string(d);
            return d == 1 ? std::to_string(n) : std::to_string(n) + "/" + std::to_string(d);
        }
        case 9:
            return TexteDecimal(Valeur);
        case 10:
            // 12000 gives 12000000 % 36000 ≠ 0, so the byte 0x85 is appended. 27000 gives 27000000
            // % 36000 = 0, so nothing is added.
            return TexteDecimal(Valeur) + ((v * 1000) % 36000 != 0 ? "\x85" : "");
        // Any other format, including negative formats and 11 and above, gives an empty text.
        default:
            return {};
    }
}

std::string LibellePonderation(std::uint32_t NumeroArticle, std::int32_t Format, bool VideSiNeutre) {
    std::string texte;
    // Reads the row by record number through the reader, which leaves the current row unchanged;
    // an absent record leaves the text empty.
    if (const auto* l = TUnitePonderations::Lecteur().Ligne(NumeroArticle)) {
        const std::int32_t v = l->Valeur;
        if (!(VideSiNeutre && v == kPonderationNeutre)) texte = TextePonderation(v, Format);
    }
    return texte;
}
