/*
 * Keeps a process-wide block of time labels. Each place index has a half-0 and a half-1 entry,
 * which CalculerLibellesHeures fills with the start and end time of the place; each entry stores a
 * length byte, up to six characters and two mark bytes (7 and 8). Changes go through
 * ExecuterReglage as fixed-size requests, 16 bytes for a label and 12 for a mark, which
 * ExecuterRequeteLibellesHeures decodes and replays with Local true. Hours and minutes are read
 * and written around SuffixeHeure. After LibererLibellesHeures the accessors return nullptr or
 * empty text and the computations do nothing.
 */
#include "timetable/calendar/libelles_heures.h"

#include <algorithm>
#include <cstring>
#include <memory>

#include "foundation/serialization/codage_fixe.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/calendar/deux_chiffres.h"
#include "timetable/calendar/textes_traduits.h"
#include "timetable/parameters/grille.h"

namespace {

// Created on the first call and never recreated, so once LibererLibellesHeures resets it, it stays
// null.
std::unique_ptr<TBlocLibellesHeures>& Bloc() {
    static std::unique_ptr<TBlocLibellesHeures> bloc = std::make_unique<TBlocLibellesHeures>();
    return bloc;
}

bool EstChiffre(char c) {
    return c >= '0' && c <= '9';
}

// Skips leading spaces, then reads an optional sign and digits. No digits gives 0, and reading
// stops once the value reaches 100000, so at most 999999 is read.
std::int32_t Entier(const std::string& texte) {
    std::size_t i = 0;
    while (i < texte.size() && texte[i] == ' ')
        ++i;
    bool negatif = false;
    if (i < texte.size() && (texte[i] == '-' || texte[i] == '+')) negatif = texte[i++] == '-';
    std::int32_t n = 0;
    bool chiffres = false;
    while (i < texte.size() && EstChiffre(texte[i]) && n < 100000) {
        n = n * 10 + (texte[i++] - '0');
        chiffres = true;
    }
    if (!chiffres) return 0;
    return negatif ? -n : n;
}

// The time of a label in minutes: hours before the suffix, minutes after it (0 when absent).
std::int32_t MinutesDe(const std::string& Libelle) {
    // An empty suffix, or a label without it, is read as whole hours, so "8" gives 480; "08", the
    // suffix and "30" give 510.
    const std::string suffixe = SuffixeHeure();
    const std::size_t p = suffixe.empty() ? std::string::npos : Libelle.find(suffixe);
    if (p == std::string::npos) return Entier(Libelle) * 60;
    return Entier(Libelle.substr(0, p)) * 60 + Entier(Libelle.substr(p + suffixe.size()));
}

// The label of a time in minutes, hours modulo 24.
std::string LibelleDe(std::int32_t Minutes) {
    // Wraps into one day, negatives included: -30 gives 1410, written 23, suffix, 30.
    std::int32_t t = Minutes % (24 * 60);
    if (t < 0) t += 24 * 60;
    return calendrier::DeuxChiffres(t / 60) + SuffixeHeure() + calendrier::DeuxChiffres(t % 60);
}

bool LibelleValide(const std::string& Libelle) {
    const std::string suffixe = SuffixeHeure();
    // Accepts exactly two characters (the first may be a space), then the suffix, then two digits.
    if (Libelle.size() != 4 + suffixe.size()) return false;
    return (Libelle[0] == ' ' || EstChiffre(Libelle[0])) && EstChiffre(Libelle[1]) &&
           Libelle.compare(2, suffixe.size(), suffixe) == 0 && EstChiffre(Libelle[2 + suffixe.size()]) &&
           EstChiffre(Libelle[3 + suffixe.size()]);
}

// The highest index CalculerLibellesHeures fills: PlacesParJour, kept within the block.
std::int32_t DernierIndice() {
    return std::clamp(Grille().PlacesParJour, 0, kNombreLibellesHeures - 1);
}

bool DefinirMarque(TypeCodeTraitement Code, std::size_t Octet, std::int32_t Moitie, std::int32_t Indice,
                   bool Valeur, bool Local) {
    TEntreeLibelleHeure* e = EntreeLibelle(Moitie, Indice);
    // An unchanged value sends no request: the call returns false when the entry is missing or the
    // mark already has that value.
    if (e == nullptr || (e->Octets[Octet] != 0) == Valeur) return false;
    return ExecuterReglage(
        Code, Local,
        [Moitie, Indice, Valeur] {
            TRequeteTraitement r;
            // Mark request layout: byte 0 holds the half, bytes 4 to 7 the index as a fixed 32-bit
            // value, byte 8 the value; the other bytes stay 0.
            r.Donnees.assign(12, 0);
            r.Donnees[0] = static_cast<std::uint8_t>(Moitie);
            EncoderFixe32(r.Donnees.data() + 4, static_cast<std::uint32_t>(Indice));
            r.Donnees[8] = Valeur ? 1 : 0;
            return r;
        },
        [e, Octet, Valeur] { e->Octets[Octet] = Valeur ? 1 : 0; });
}

}  // namespace

std::string TEntreeLibelleHeure::Libelle() const {
    const std::size_t n = std::min<std::size_t>(Octets[0], 6);
    return std::string(reinterpret_cast<const char*>(Octets.data() + 1), n);
}

void TEntreeLibelleHeure::DefinirLibelle(const std::string& Texte) {
    const std::size_t n = std::min<std::size_t>(Texte.size(), 6);
    // Bytes 0 to 6 are cleared so a shorter label leaves no old characters behind; the marks in
    // bytes 7 and 8 are kept.
    std::fill(Octets.begin(), Octets.begin() + 7, std::uint8_t{0});
    Octets[0] = static_cast<std::uint8_t>(n);
    std::memcpy(Octets.data() + 1, Texte.data(), n);
}

TBlocLibellesHeures* LibellesHeures() {
    return Bloc().get();
}

void LibererLibellesHeures() {
    Bloc().reset();
}

TEntreeLibelleHeure* EntreeLibelle(std::int32_t Moitie, std::int32_t Indice) {
    // Returns null for a freed block, a half other than 0 or 1, or an index outside the block; the
    // setters treat null as nothing to do.
    if (!Bloc() || Moitie < 0 || Moitie > 1 || Indice < 0 || Indice >= kNombreLibellesHeures) return nullptr;
    return &(*Bloc())[static_cast<std::size_t>(Moitie)][static_cast<std::size_t>(Indice)];
}

std::string LibelleHeure(std::int32_t Moitie, std::int32_t Indice) {
    const TEntreeLibelleHeure* e = EntreeLibelle(Moitie, Indice);
    return e != nullptr ? e->Libelle() : std::string();
}

bool DefinirLibelleHeure(std::int32_t Moitie, std::int32_t Indice, const std::string& Libelle, bool Local) {
    TEntreeLibelleHeure* e = EntreeLibelle(Moitie, Indice);
    const std::string coupe = Libelle.substr(0, 6);
    // The comparison is made after cutting the text to six characters, so a longer text that
    // matches on its first six counts as no change.
    if (e == nullptr || e->Libelle() == coupe) return false;
    return ExecuterReglage(
        kCodeDefinirLibelleHeure, Local,
        [Moitie, Indice, coupe] {
            TRequeteTraitement r;
            // Label request layout: the half in byte 0, the index in bytes 4 to 7, the length in
            // byte 8 and the text from byte 9.
            r.Donnees.assign(16, 0);
            r.Donnees[0] = static_cast<std::uint8_t>(Moitie);
            EncoderFixe32(r.Donnees.data() + 4, static_cast<std::uint32_t>(Indice));
            r.Donnees[8] = static_cast<std::uint8_t>(coupe.size());
            std::memcpy(r.Donnees.data() + 9, coupe.data(), coupe.size());
            return r;
        },
        [e, coupe] { e->DefinirLibelle(coupe); });
}

bool DefinirMarque1(std::int32_t Moitie, std::int32_t Indice, bool Valeur, bool Local) {
    return DefinirMarque(kCodeDefinirMarque1, 7, Moitie, Indice, Valeur, Local);
}

bool DefinirMarque2(std::int32_t Moitie, std::int32_t Indice, bool Valeur, bool Local) {
    return DefinirMarque(kCodeDefinirMarque2, 8, Moitie, Indice, Valeur, Local);
}

bool ExecuterRequeteLibellesHeures(std::uint32_t Code, std::uint32_t, std::uint32_t Taille,
                                   const std::uint8_t* Donnees) {
    if (Code != kCodeDefinirLibelleHeure && Code != kCodeDefinirMarque1 && Code != kCodeDefinirMarque2)
        return false;
    // Each request must reach its full length; the second argument is not read. Any known code
    // returns true once the size fits, even when the setter changes nothing.
    const std::uint32_t attendu = Code == kCodeDefinirLibelleHeure ? 16 : 12;
    if (Donnees == nullptr || Taille < attendu) return false;
    const std::int32_t moitie = Donnees[0];
    const auto indice = static_cast<std::int32_t>(DecoderFixe32(Donnees + 4));
    if (Code == kCodeDefinirLibelleHeure) {
        const std::size_t n = std::min<std::size_t>(Donnees[8], 6);
        DefinirLibelleHeure(moitie, indice, std::string(reinterpret_cast<const char*>(Donnees + 9), n), true);
    } else if (Code == kCodeDefinirMarque1) {
        DefinirMarque1(moitie, indice, Donnees[8] != 0, true);
    } else {
        DefinirMarque2(moitie, indice, Donnees[8] != 0, true);
    }
    return true;
}

void CalculerLibellesHeures(std::int32_t PremierePlace, std::int32_t Moitie, const std::string& Valeur,
                            const std::string& Libelle, bool Decaler) {
    if (!Bloc()) return;
    TEntreeLibelleHeure* premiere = EntreeLibelle(Moitie, PremierePlace);
    // In shift mode without a usable old or new time, the call only stores Libelle in the first
    // entry of half Moitie.
    if (Decaler &&
        (Libelle.empty() || Valeur.empty() || premiere == nullptr || premiere->Libelle().empty())) {
        if (premiere != nullptr) premiere->DefinirLibelle(Libelle);
        return;
    }
    const std::int32_t pph = Grille().PlacesParHeure > 0 ? Grille().PlacesParHeure : 1;
    // Minutes per place: 4 places per hour gives 15.
    const std::int32_t duree = 60 / pph;
    const std::int32_t temps = MinutesDe(Libelle);
    const std::int32_t dernier = DernierIndice();
    if (PremierePlace < 0) PremierePlace = 0;
    if (!Decaler) {
        // In fresh mode, half 0 of place i gets the start time plus k steps and half 1 gets the
        // next step; the marks follow the hour boundaries of the absolute index. With 4 places per
        // hour from 8:00 at place 0, place 3 runs from 08:45 to 09:00 and its half-1 entry is
        // marked.
        for (std::int32_t i = PremierePlace, k = 0; i <= dernier; ++i, ++k) {
            TEntreeLibelleHeure& debut = (*Bloc())[0][static_cast<std::size_t>(i)];
            TEntreeLibelleHeure& fin = (*Bloc())[1][static_cast<std::size_t>(i)];
            debut.DefinirMarques(i % pph == 0);
            fin.DefinirMarques((i + 1) % pph == 0);
            debut.DefinirLibelle(LibelleDe(temps + k * duree));
            fin.DefinirLibelle(LibelleDe(temps + (k + 1) * duree));
        }
        return;
    }
    // Shift mode moves each valid label by the change made to the first entry, so replacing 08:00
    // with 08:30 adds 30 minutes.
    const std::int32_t ecart = temps - MinutesDe(premiere->Libelle());
    if (ecart == 0) return;
    for (std::int32_t i = PremierePlace; i <= dernier; ++i)
        for (std::int32_t m = 0; m < 2; ++m) {
            TEntreeLibelleHeure& e = (*Bloc())[static_cast<std::size_t>(m)][static_cast<std::size_t>(i)];
            const std::string l = e.Libelle();
            // Labels not in the two-digit form are cleared rather than shifted.
            if (!LibelleValide(l)) {
                e.DefinirLibelle({});
                continue;
            }
            // When an end label was edited, the start label of that place is left as it is.
            if (m == 0 && i == PremierePlace && Moitie != 0) continue;
            e.DefinirLibelle(LibelleDe(MinutesDe(l) + ecart));
        }
}

void InitialiserLibellesHeures() {
    // Starts the day at 8 hours: "8" plus the suffix reads as 480 minutes.
    std::string debut(1, '8');
    CalculerLibellesHeures(0, 0, {}, debut.append(SuffixeHeure()), false);
}

void CopierMarquesFin() {
    if (!Bloc()) return;
    // The first start and the last end are always marked; each other end takes the marks of the
    // next place's start.
    const std::int32_t dernier = std::clamp(Grille().PlacesParJour - 1, 0, kNombreLibellesHeures - 1);
    (*Bloc())[0][0].DefinirMarques(true);
    (*Bloc())[1][static_cast<std::size_t>(dernier)].DefinirMarques(true);
    for (std::int32_t i = 0; i < dernier; ++i) {
        TEntreeLibelleHeure& fin = (*Bloc())[1][static_cast<std::size_t>(i)];
        const TEntreeLibelleHeure& suivant = (*Bloc())[0][static_cast<std::size_t>(i + 1)];
        fin.Octets[7] = suivant.Octets[7];
        fin.Octets[8] = suivant.Octets[8];
    }
}

std::int32_t IndiceCreneauMidi() {
    const std::int32_t parJour = Grille().PlacesParJour;
    // Returns the first place whose start label begins with "12", or else the middle of the day by
    // count.
    for (std::int32_t i = 0; i < parJour && i < kNombreLibellesHeures; ++i)
        if (LibelleHeure(0, i).rfind("12", 0) == 0) return i;
    return parJour / 2;
}

std::string LibelleDureeDemiPlaces(std::int32_t DemiPlaces, const std::string& Separateur) {
    static const char* const k6[] = {"00", "05", "10", "15", "20", "25", "30", "35", "40", "45", "50", "55"};
    static const char* const k4[] = {"00", "07", "15", "22", "30", "37", "45", "52"};
    static const char* const k2[] = {"00", "15", "30", "45"};
    static const char* const k1[] = {"00", "30"};
    // The divisor is the number of half-places per hour, and the minutes of each half-place come
    // from the table for the grid; other grid values give empty text.
    std::int32_t diviseur = 0;
    const char* const* minutes = nullptr;
    switch (Grille().PlacesParHeure) {
        case 6:
            diviseur = 12;
            minutes = k6;
            break;
        case 4:
            diviseur = 8;
            minutes = k4;
            break;
        case 2:
            diviseur = 4;
            minutes = k2;
            break;
        case 1:
            diviseur = 2;
            minutes = k1;
            break;
        default:
            return {};
    }
    const std::int32_t n = DemiPlaces < 0 ? 0 : DemiPlaces;
    std::string heures = std::to_string(n / diviseur);
    // Groups the hours by three with spaces, so 12345 gives "12 345".
    for (std::size_t p = heures.size(); p > 3; p -= 3)
        heures.insert(p - 3, 1, ' ');
    const std::string separateur = Separateur.empty() ? SuffixeHeure() : Separateur;
    std::string texte = heures + separateur + minutes[n % diviseur];
    // Single-digit hours get a leading space: with 4 places per hour, 11 half-places give " 1",
    // the separator, then "22".
    if (heures.size() == 1) texte.insert(0, 1, ' ');
    return texte;
}
