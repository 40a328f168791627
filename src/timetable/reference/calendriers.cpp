/*
 * Defines the calendar table's unit: its two keys, a network record whose size depends on the base
 * version, the row clear, the local reset and creation. CreerCalendrier reads any model row before
 * building a row change. The change's request closure carries the name and the model's number, and
 * its fill closure copies the model row after the number and writes the name. Both closures are
 * handed to ExecuterChangementLigne.
 */
#include "timetable/reference/calendriers.h"

#include <cstring>
#include <string>

#include "dataengines/xi/comparateurs_xi.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/reference/champs_reference.h"
#include "timetable/reference/unite_reference.h"

namespace ck = champs_calendrier;

namespace {
using UCalendriers = TUniteReference<UniteCalendriers>;
// The arithmetic is 5 × 7 + 64 + 1 = 100 bytes, starting at offset 35.
constexpr int kTailleSuite = 100;  // five week sets, the block and the byte
}  // namespace

// Binds the unit's reset hook to ReinitialiserCalendriers.
void (*const UniteCalendriers::Reinitialiser)() = &ReinitialiserCalendriers;

void ViderLigneCalendrier(void* Ligne) {
    auto* l = static_cast<std::uint8_t*>(Ligne);
    // The first 4 bytes, the number, are kept and everything after them is zeroed, including the
    // block and the byte. The five week sets are then written at 35, 42, 49, 56 and 63.
    std::memset(l + 4, 0, ck::TailleLigne - 4);
    const reference::TypeSemaines domaines[5] = {
        reference::DomaineSemaines(1, 52), reference::DomaineSemaines(1, 13),
        reference::DomaineSemaines(14, 26), reference::DomaineSemaines(27, 39),
        reference::DomaineSemaines(40, 52)};
    for (int i = 0; i < 5; ++i)
        std::memcpy(l + ck::Domaines + 7 * i, domaines[i].data(), 7);
}

void UniteCalendriers::DefinirCles() {
    // Key 1, the name, is unique and compares the length byte plus 30 characters, 31 bytes in all.
    // Key 2 is the non-unique 4-byte number at offset 0.
    XiDefinirCle(Table, ck::CleNom, 1, true);
    XiDefinirChampCle(Table, ck::CleNom, 1, UCalendriers::Ligne() + ck::Nom, ck::LongueurNom + 1,
                      ComparerChaineCourte);
    XiDefinirCle(Table, ck::CleNumero, 1, false);
    XiDefinirChampCle(Table, ck::CleNumero, 1, UCalendriers::Ligne() + ck::Numero, 4, ComparerLongInt);
}

std::int32_t UniteCalendriers::TailleNet() {
    // A base before 5.0.99 gives 111 = 11 + 100 bytes. Any later base gives 131 = 31 + 100.
    return reference::BaseAvant(5, 0, 99) ? 111 : 131;
}

bool UniteCalendriers::NetVersLigne(const void* Net, void* Ligne, uint32_t, TypeGenreModif Genre) {
    // A deletion carries no record body, so nothing is read.
    if (Genre == GM_Suppression) return true;
    // The 100-byte sequence starts after the name field: at 11 in the old record, at 31 in the new
    // one.
    const int longueur = TailleNet() == 111 ? ck::LongueurNomAncien : ck::LongueurNom;
    reference::EcrireChaine(Ligne, ck::Nom, ck::LongueurNom, reference::LireChaine(Net, 0, longueur));
    std::memcpy(static_cast<std::uint8_t*>(Ligne) + ck::Domaines,
                static_cast<const std::uint8_t*>(Net) + longueur + 1, kTailleSuite);
    return true;
}

bool UniteCalendriers::LigneVersNet(const void* Ligne, void* Net, uint32_t, TypeGenreModif Genre) {
    if (Genre == GM_Suppression) return true;
    // Writing an old record cuts the name to 10 characters.
    const int longueur = TailleNet() == 111 ? ck::LongueurNomAncien : ck::LongueurNom;
    reference::EcrireChaine(Net, 0, longueur, reference::LireChaine(Ligne, ck::Nom, ck::LongueurNom));
    std::memcpy(static_cast<std::uint8_t*>(Net) + longueur + 1,
                static_cast<const std::uint8_t*>(Ligne) + ck::Domaines, kTailleSuite);
    return true;
}

void InstallerUniteCalendriers() {
    InstallerUniteReference<UniteCalendriers>();
}

void ReinitialiserCalendriers() {
    ExecuterReinitialisation(kReinitialiserCalendriers, [] { CreerCalendrier("", 0); });
}

bool CreerCalendrier(std::string_view Nom, std::uint32_t Modele) {
    TypeTableXi t = UniteCalendriers::Table;
    const std::string nom(Nom.substr(0, ck::LongueurNom));
    // The model's row, read before anything is pushed: an absent model fails at once in both modes.
    std::uint8_t modele[ck::TailleLigne];
    std::int32_t numeroModele = 0;
    if (Modele != 0) {
        // A model cannot be read without the table, so the creation fails at once.
        if (t == nullptr) return false;
        // The cursor is saved and restored so that reading the model leaves the current row as it
        // was.
        UCalendriers::SauverCurseur();
        const bool present = XiLireNumero(t, Modele);
        if (present) {
            // The table handle addresses the current row's bytes, so the model's whole row is
            // copied.
            std::memcpy(modele, t, sizeof modele);
            // The request sends the model's Numero field, while Modele is a record number.
            numeroModele = reference::LireI32(modele, ck::Numero);
        }
        UCalendriers::RestaurerCurseur();
        if (!present) return false;
    } else {
        ViderLigneCalendrier(modele);
    }
    TChangementLigne c;
    c.Code = kCreerCalendrier;
    c.Genre = TypeChangementLigne::Creation;
    c.Table = t;
    c.TailleArticle = ck::TailleLigne;
    c.NumeroTable = NumerosTables()[UniteCalendriers::IndiceTable];
    c.ConstruireRequete = [nom, numeroModele] {
        TRequeteTraitement r;
        r.Parametre = numeroModele;
        r.Donnees.assign(ck::LongueurNom + 1, 0);
        reference::EcrireChaine(r.Donnees.data(), 0, ck::LongueurNom, nom);
        return r;
    };
    // modele is captured by reference, so this closure is valid only during the
    // ExecuterChangementLigne call below.
    c.Remplir = [&modele, nom] {
        UCalendriers::NouvelleLigne();
        std::memcpy(UCalendriers::Ligne() + 4, modele + 4, ck::TailleLigne - 4);
        reference::EcrireChaine(UCalendriers::Ligne(), ck::Nom, ck::LongueurNom, nom);
    };
    c.TrouverParNumero = &UCalendriers::TrouverParNumero;
    const bool ok = ExecuterChangementLigne(c);
    // A local failure reads record 0, which leaves no current row. In request mode the current row
    // is not touched.
    if (!ok && t != nullptr && !ModificationsParRequetes()) {
        XiLireNumero(t, 0);
    }
    return ok;
}

bool ChercherCalendrier(std::int32_t Numero) {
    return UCalendriers::TrouverParNumero(static_cast<std::uint32_t>(Numero));
}
