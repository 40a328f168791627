/*
 * Keeps the public-holiday table and converts its rows to and from network records whose size
 * depends on the base version. LimiterJoursFeries clips every holiday to a date range, either
 * locally, one row change at a time through Changer and ExecuterChangementLigne, or as a single
 * request built on the same change path. EstJourFerie answers from an iterator of its own, leaving
 * the table's cursor in place.
 */
#include "timetable/reference/jours_feries.h"

#include <cstring>

#include "dataengines/xi/comparateurs_xi.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/pile_traitements.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/unite_reference.h"

namespace cj = champs_jour_ferie;

namespace {
using UJoursFeries = TUniteReference<UniteJoursFeries>;

// Debut and Fin read the table's row buffer, so they describe whichever row the last Xi call
// positioned on.
double Debut() {
    return reference::LireDouble(UniteJoursFeries::Table, cj::Debut);
}
double Fin() {
    return reference::LireDouble(UniteJoursFeries::Table, cj::Fin);
}

// One change of the current row, noted and signalled; False when the store refuses it.
bool Changer(TypeChangementLigne Genre, double NouveauDebut, double NouvelleFin) {
    // Remplir writes the new dates into the current row buffer; ExecuterChangementLigne applies
    // the change to that row under kLimiterJoursFeries.
    TChangementLigne c;
    c.Code = kLimiterJoursFeries;
    c.Genre = Genre;
    c.Table = UniteJoursFeries::Table;
    c.TailleArticle = cj::TailleLigne;
    c.NumeroTable = NumerosTables()[UniteJoursFeries::IndiceTable];
    c.Remplir = [NouveauDebut, NouvelleFin] {
        reference::EcrireDouble(UniteJoursFeries::Table, cj::Debut, NouveauDebut);
        reference::EcrireDouble(UniteJoursFeries::Table, cj::Fin, NouvelleFin);
    };
    const bool ok = ExecuterChangementLigne(c);
    // A refused modification leaves the buffer changed: read the stored row again.
    if (!ok && Genre == TypeChangementLigne::Modification) XiLireNumero(UniteJoursFeries::Table, 0);
    return ok;
}
}  // namespace

void UniteJoursFeries::DefinirCles() {
    auto* l = static_cast<std::uint8_t*>(Table);
    XiDefinirCle(Table, cj::CleNumero, 1, false);
    XiDefinirChampCle(Table, cj::CleNumero, 1, l + cj::Numero, 4, ComparerLongInt);
    // Only the start key is unique, so two holidays can never share a start date; a change that
    // moves a start onto an existing one is refused.
    XiDefinirCle(Table, cj::CleDebut, 1, true);
    XiDefinirChampCle(Table, cj::CleDebut, 1, l + cj::Debut, 8, ComparerDouble);
    XiDefinirCle(Table, cj::CleFin, 1, false);
    XiDefinirChampCle(Table, cj::CleFin, 1, l + cj::Fin, 8, ComparerDouble);
}

std::int32_t UniteJoursFeries::TailleNet() {
    return reference::BaseAvant(2, 0, 14) ? 8 : 16;
}

bool UniteJoursFeries::NetVersLigne(const void* Net, void* Ligne, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    const double debut = reference::LireDouble(Net, 0);
    reference::EcrireDouble(Ligne, cj::Debut, debut);
    // An 8-byte record carries one date, so a holiday read from it starts and ends on that day.
    reference::EcrireDouble(Ligne, cj::Fin, TailleNet() == 8 ? debut : reference::LireDouble(Net, 8));
    return true;
}

bool UniteJoursFeries::LigneVersNet(const void* Ligne, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    reference::EcrireDouble(Net, 0, reference::LireDouble(Ligne, cj::Debut));
    // With 8 bytes only the start goes out, and the end date is dropped.
    if (TailleNet() == 16) reference::EcrireDouble(Net, 8, reference::LireDouble(Ligne, cj::Fin));
    return true;
}

void InstallerUniteJoursFeries() {
    InstallerUniteReference<UniteJoursFeries>();
}

// The last date comes first in the parameters, but the request puts the first date at offset 0.
bool LimiterJoursFeries(double Derniere, double Premiere) {
    TypeTableXi t = UniteJoursFeries::Table;
    if (t == nullptr) return true;
    if (ModificationsParRequetes()) {
        // The request goes through the change path of a modification that touches no row.
        TChangementLigne c;
        c.Code = kLimiterJoursFeries;
        c.Genre = TypeChangementLigne::Modification;
        c.ConstruireRequete = [Premiere, Derniere] {
            TRequeteTraitement r;
            r.Donnees.assign(16, 0);
            reference::EcrireDouble(r.Donnees.data(), 0, Premiere);
            reference::EcrireDouble(r.Donnees.data(), 8, Derniere);
            return r;
        };
        return ExecuterChangementLigne(c);
    }
    TGardeTraitement garde(kLimiterJoursFeries);
    // After every change the walk starts again from the first start date, because a deletion or a
    // moved start breaks the position on the start key.
    bool ok = XiPremier(t, cj::CleDebut);
    while (ok) {
        const double debut = Debut(), fin = Fin();
        bool change = false;
        // Worked range [10, 20]: a holiday [21, 22] is deleted. A holiday [3, 30] first becomes
        // [10, 30], then on the next pass [10, 20].
        if (fin < Premiere || debut > Derniere) {
            change = Changer(TypeChangementLigne::Suppression, debut, fin);
        } else if (debut < Premiere) {
            change = Changer(TypeChangementLigne::Modification, Premiere, fin);
        } else if (fin > Derniere) {
            change = Changer(TypeChangementLigne::Modification, debut, Derniere);
        }
        if (change) {
            ok = XiPremier(t, cj::CleDebut);
        } else {
            // A record number of 0 marks a refused change. Writing the old start and seeking on it
            // puts the walk back on that row, so XiSuivant moves past it rather than retrying it
            // forever.
            if (XiNumeroCourant(t) == 0) {
                // A refused change: go on after that row on the start key.
                reference::EcrireDouble(t, cj::Debut, debut);
                XiChercherParCle(t, cj::CleDebut);
            }
            ok = XiSuivant(t, cj::CleDebut);
        }
    }
    // Local mode answers True even when some changes were refused.
    return true;
}

bool EstJourFerie(double Date) {
    TypeTableXi t = UniteJoursFeries::Table;
    if (t == nullptr || XiNombreArticles(t) == 0) return false;
    // Read with a position of its own: the table's cursor stays where it is.
    TOctetsLigne<cj::TailleLigne> image{};
    reference::EcrireDouble(image.Octets, cj::Debut, Date);
    TIterateurXi i(t, cj::CleDebut);
    if (i.IntervalleEgal(&image, 1).Nombre() != 0) return true;
    // Failing an exact start, the seek lands after Date or past the end, and one step back (or the
    // last row) gives the latest start before Date. For example, with [10, 12] and Date 11, 12 >=
    // 11 gives True.
    i.ChercherParCle(&image);
    const bool avant = i.Valide() ? i.Precedent() : i.Dernier();
    return avant && i.Article() != nullptr && reference::LireDouble(i.Article(), cj::Fin) >= Date;
}
