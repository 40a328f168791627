/*
 * Holds the base's family 01 parameter values in one process-wide TVariablesParametres and changes
 * them through setters that share one pattern. Each setter compares the new value with the stored
 * one and returns false when they are equal; otherwise it gives ExecuterReglage the code, whether
 * to act locally, a builder for the request record, and a store step that writes the field and
 * marks the base modified. ExecuterRequeteParametresBase decodes a record pushed by the server and
 * calls the same setters with Local set, which is how a value sent in request mode is finally
 * stored. InitialiserParametres sets all defaults in a fixed order.
 */
#include "timetable/parameters/variables_parametres.h"

#include <cstring>

#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/parameters/octets_bloc.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/parameters/preferences.h"

namespace {

constexpr TypeCodeTraitement kNomEtablissement = 0x80010002u;
constexpr TypeCodeTraitement kVolumeAnnuel = 0x80010200u;
constexpr TypeCodeTraitement kPremierEntier = 0x80010201u;
constexpr TypeCodeTraitement kDernierEntier = 0x8001020cu;
constexpr TypeCodeTraitement kPremierePlace = 0x80010300u;
constexpr TypeCodeTraitement kDernierePlace = 0x80010302u;
constexpr TypeCodeTraitement kOctet0304 = 0x80010304u;
constexpr TypeCodeTraitement kNomFichierHTML = 0x80010400u;
constexpr TypeCodeTraitement kEffectifs0500 = 0x80010500u;
constexpr TypeCodeTraitement kEffectifs0600 = 0x80010600u;
constexpr TypeCodeTraitement kOctet0800 = 0x80010800u;
constexpr TypeCodeTraitement kEntier0900 = 0x80010900u;
constexpr TypeCodeTraitement k0a00 = 0x80010a00u;

// Maps an Int32 code to its field, for example 0x80010203 to Entiers[2]; returns null for any code
// that is not Int32, and callers treat null as "not handled".
std::int32_t* ChampEntier(TypeCodeTraitement Code) {
    TVariablesParametres& v = VariablesParametres();
    if (Code >= kPremierEntier && Code <= kDernierEntier) return &v.Entiers[Code - kPremierEntier];
    if (Code == kEntier0900) return &v.Entier0900;
    return nullptr;
}

// Writes the value as a short string of at most 255 characters; the test expects a 256-byte
// record, the length byte plus the text area.
TRequeteTraitement RequeteTexte(const std::string& Valeur) {
    TEcrivainBloc e;
    e.ChaineCourte(255, Valeur);
    TRequeteTraitement r;
    r.Donnees = std::move(e.Octets);
    return r;
}

bool DefinirTexte(TypeCodeTraitement Code, std::string& Champ, const std::string& Valeur, bool Local) {
    // The text is cut to 255 characters before the comparison, so a longer value whose first 255
    // characters match the field counts as unchanged and sends nothing.
    const std::string coupe = Valeur.substr(0, 255);
    if (coupe == Champ) return false;
    return ExecuterReglage(
        Code, Local || ParametresBase().Local, [coupe] { return RequeteTexte(coupe); },
        [&Champ, coupe] {
            // coupe is captured by value, because the store step may run after Valeur has gone.
            Champ = coupe;
            ParametresBase().Modifie = true;
        });
}

// Reads a length-prefixed string: for data {5,'1','0','h','1','5',0,0} of size 8 it returns
// "10h15"; the length is clamped to the bytes present, so a length byte of 5 with Taille 3 gives
// two characters, and null or empty data gives "".
std::string ChaineCourte(const std::uint8_t* Donnees, std::uint32_t Taille) {
    if (Donnees == nullptr || Taille < 1) return {};
    std::size_t n = Donnees[0];
    if (n > 255) n = 255;
    if (n > Taille - 1) n = Taille - 1;
    return std::string(reinterpret_cast<const char*>(Donnees + 1), n);
}

}  // namespace

TVariablesParametres& VariablesParametres() {
    // A function-local static, built on first use with the member defaults of
    // TVariablesParametres.
    static TVariablesParametres variables;
    return variables;
}

void InitialiserParametresGeneraux() {
    TVariablesParametres& v = VariablesParametres();
    v.VolumeAnnuel = true;
    // Entiers is cleared first, then the listed slots are set at index code - 0x80010201; for
    // example 0x03 - 1 is 2, which is code 0x80010203.
    v.Entiers = {};
    v.Entiers[0x03 - 1] = 12;
    v.Entiers[0x07 - 1] = 18450;
    v.Entiers[0x08 - 1] = 3;
    v.Entiers[0x09 - 1] = 3500;
    v.Entiers[0x0a - 1] = 300;
    v.Entiers[0x0b - 1] = 143500;
    v.Entiers[0x0c - 1] = 13000;
}

void EffacerParametresPlaces() {
    TVariablesParametres& v = VariablesParametres();
    // Places[0] (0x80010300) is not cleared here.
    v.Places[1] = 0;
    v.Places[2] = 0;
    v.Octet0304 = 0;
}

// NomEtablissement is set, then the general values, places and flags, and InitialiserTests runs
// last, after every field here has its default.
void VelParametre::InitialiserParametres() {
    TVariablesParametres& v = VariablesParametres();
    v.NomEtablissement = "ETABLISSEMENT";
    InitialiserParametresGeneraux();
    EffacerParametresPlaces();
    v.Effectifs0500 = false;
    v.Effectifs0600 = false;
    v.Octet0800 = 0;
    v.Entier0900 = 5;
    InitialiserTests();
}

std::int32_t ParametreEntier(TypeCodeTraitement Code) {
    const std::int32_t* champ = ChampEntier(Code);
    // Any code without an Int32 field reads as 0, so 0 alone does not show the code is valid.
    return champ != nullptr ? *champ : 0;
}

bool DefinirNomEtablissement(const std::string& Valeur, bool Local) {
    return DefinirTexte(kNomEtablissement, VariablesParametres().NomEtablissement, Valeur, Local);
}

bool DefinirNomFichierHTML(const std::string& Valeur, bool Local) {
    return DefinirTexte(kNomFichierHTML, ParametresBase().NomFichierHTML, Valeur, Local);
}

bool DefinirVolumeAnnuel(bool Valeur, bool Local) {
    TVariablesParametres& v = VariablesParametres();
    if (v.VolumeAnnuel == Valeur) return false;
    return ExecuterReglage(
        kVolumeAnnuel, Local || ParametresBase().Local,
        [Valeur] {
            TRequeteTraitement r;
            // Only the flag is sent; the store step below also rescales the first Int32.
            r.Donnees = {static_cast<std::uint8_t>(Valeur ? 1 : 0)};
            return r;
        },
        [&v, Valeur] {
            v.VolumeAnnuel = Valeur;
            ParametresBase().Modifie = true;
            // The store step reads Entiers[0] (0x80010201) and rescales it: switching on turns 10
            // into 520, switching off turns 100 into 1 by integer division. The nested call passes
            // Local true, so it stores the value without sending a request of its own.
            const std::int32_t volume = v.Entiers[0];
            DefinirParametreEntier(kPremierEntier, Valeur ? volume * 52 : volume / 52, true);
        });
}

bool DefinirParametreEntier(TypeCodeTraitement Code, std::int32_t Valeur, bool Local) {
    std::int32_t* champ = ChampEntier(Code);
    if (champ == nullptr || *champ == Valeur) return false;
    return ExecuterReglage(
        Code, Local || ParametresBase().Local,
        [Code, Valeur] {
            TRequeteTraitement r;
            r.Donnees.assign(4, 0);
            // 6 becomes {6, 0, 0, 0}; a negative value is sent as its two's-complement bit
            // pattern.
            EncoderFixe32(r.Donnees.data(), static_cast<std::uint32_t>(Valeur));
            // Only 0x80010900 shows the wait window among the Int32 codes.
            r.AfficherAttente = Code == kEntier0900;
            return r;
        },
        [champ, Valeur] {
            *champ = Valeur;
            ParametresBase().Modifie = true;
        });
}

bool DefinirParametrePlace(TypeCodeTraitement Code, std::int32_t Valeur, bool Local) {
    // Codes outside 0x80010300..0x80010302 are refused before Places is indexed.
    if (Code < kPremierePlace || Code > kDernierePlace) return false;
    std::int32_t& champ = VariablesParametres().Places[Code - kPremierePlace];
    if (champ == Valeur) return false;
    return ExecuterReglage(
        Code, Local || ParametresBase().Local,
        [Valeur] {
            TRequeteTraitement r;
            // Places send the value as the request parameter with no data.
            r.Parametre = Valeur;
            return r;
        },
        [&champ, Valeur] {
            champ = Valeur;
            ParametresBase().Modifie = true;
        });
}

bool DefinirParametreOctet(TypeCodeTraitement Code, std::uint8_t Valeur, bool Local) {
    TVariablesParametres& v = VariablesParametres();
    std::uint8_t actuel = 0;
    // The first switch reads the current value and filters the code; the Boolean codes bring
    // Valeur down to 0 or 1, so for example 7 counts as equal to a stored true.
    switch (Code) {
        case kOctet0304:
            actuel = v.Octet0304;
            break;
        case kEffectifs0500:
            actuel = v.Effectifs0500 ? 1 : 0;
            Valeur = Valeur != 0 ? 1 : 0;
            break;
        case kEffectifs0600:
            actuel = v.Effectifs0600 ? 1 : 0;
            Valeur = Valeur != 0 ? 1 : 0;
            break;
        case kOctet0800:
            actuel = v.Octet0800;
            break;
        default:
            return false;
    }
    if (actuel == Valeur) return false;
    // The wait window is shown for 0x80010500, 0x80010600 and 0x80010800, not for 0x80010304.
    const bool attente = Code != kOctet0304;
    return ExecuterReglage(
        Code, Local || ParametresBase().Local,
        [Valeur, attente] {
            TRequeteTraitement r;
            r.Donnees = {Valeur};
            r.AfficherAttente = attente;
            return r;
        },
        [&v, Code, Valeur] {
            switch (Code) {
                case kOctet0304:
                    v.Octet0304 = Valeur;
                    break;
                case kEffectifs0500:
                    v.Effectifs0500 = Valeur != 0;
                    break;
                case kEffectifs0600:
                    v.Effectifs0600 = Valeur != 0;
                    break;
                // Only 0x80010800 reaches here, since the first switch returned for any other
                // code.
                default:
                    v.Octet0800 = Valeur;
                    break;
            }
            ParametresBase().Modifie = true;
        });
}

// Has no stored field and no unchanged check, so every call sends its one-byte request; the store
// step is empty.
bool EnvoyerParametre0a00(std::uint8_t Valeur, bool Local) {
    return ExecuterReglage(k0a00, Local || ParametresBase().Local,
                           [Valeur] {
                               TRequeteTraitement r;
                               r.Donnees = {Valeur};
                               return r;
                           },
                           {});
}

bool ExecuterRequeteParametresBase(std::uint32_t Code, std::uint32_t Parametre, std::uint32_t Taille,
                                   const std::uint8_t* Donnees) {
    TParametresBase& base = ParametresBase();
    switch (Code) {
        case kCodePremiereDate:
        case kCodeSemainesPassees:
        case kCodeAjoutSemainesRessources:
        case kCodeOption0700:
        case kCodeOption0b00:
        case kCodeExport:
        case kCodeOption0d00:
        case kCodeOptionCFA:
        case kCodeSauvegarde:
        case kCodeArchivage:
            // Codes owned by TParametresBase are handed over with their raw data and size.
            return base.ExecuterRequete(Code, Donnees, Taille);
        default:
            break;
    }
    const bool texte = Code == kNomEtablissement || Code == kNomFichierHTML;
    const bool octet = Code == kVolumeAnnuel || Code == kOctet0304 || Code == kEffectifs0500 ||
                       Code == kEffectifs0600 || Code == kOctet0800 || Code == k0a00;
    const bool entier = (Code >= kPremierEntier && Code <= kDernierEntier) || Code == kEntier0900;
    const bool place = Code >= kPremierePlace && Code <= kDernierePlace;
    // Unknown codes return false so the caller can try another handler.
    if (!texte && !octet && !entier && !place) return false;
    // Data that is too short still returns true, because the code is recognised; nothing is
    // stored. Place codes need no length check because they read Parametre.
    if ((texte || octet) && (Donnees == nullptr || Taille < 1)) return true;
    if (entier && (Donnees == nullptr || Taille < 4)) return true;
    if (Code == kNomEtablissement)
        DefinirNomEtablissement(ChaineCourte(Donnees, Taille), true);
    else if (Code == kNomFichierHTML)
        DefinirNomFichierHTML(ChaineCourte(Donnees, Taille), true);
    else if (Code == kVolumeAnnuel)
        DefinirVolumeAnnuel(Donnees[0] != 0, true);
    else if (Code == k0a00)
        EnvoyerParametre0a00(Donnees[0], true);
    else if (octet)
        DefinirParametreOctet(Code, Donnees[0], true);
    else if (entier)
        DefinirParametreEntier(Code, static_cast<std::int32_t>(DecoderFixe32(Donnees)), true);
    else
        DefinirParametrePlace(Code, static_cast<std::int32_t>(Parametre), true);
    // Each setter is called with Local true, so it stores the value directly and sends nothing
    // back.
    return true;
}
