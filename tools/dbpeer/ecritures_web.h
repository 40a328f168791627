// The web entries the publishing server writes back to the database server (request 0x80370000, the
// entry's XML in CP1252 as data), applied by the test peer to the base it serves.
//
// TBaseFlux is the whole-base stream the peer serves (kind 0, uncompressed): the 256-byte short string
// "<base>.SMP", then the control file and the 42 table files in declaration order, each an Int32 size and
// its bytes. A table file is one record of 0xFF bytes, then the network records in rank order: the record
// of rank k (k >= 1) is article k x record size. An all-0xFF record is a free place. Lire refuses (False,
// a message) a stream that is short, announces a size past its end, or whose .RES or .IRS content is not a
// whole number of records; Flux writes the stream back (the same bytes when nothing was applied).
// From the control file: places per day (16 bits at 6), working days (16 bits at 12, bit d for day d,
// Monday = 1) and the start labels of the places (from 127, 18 bytes a place, a 6-character short string
// first), which give the midday place: the first place whose start label begins with "12", else half the day.
//
// AppliquerEcritureWeb(Base, Xml): the entry's root element names it (EcritureSurServeur 1: an
// unavailability entry, 0: a password change). The teacher is the .RES row of kind 0 whose external number
// (NumeroExterne) is NumeroIdentRessource.
//   SaisieIndisponibilites: ListeJour > Jour (G = day 1..7) > DemiJour (G 0 morning, 2 afternoon; 1, the
//     lunch break, is empty: the peer knows no lunch break) with the week sets Indisponibilite and
//     PartiellementIndisponible (52 characters '0'/'1', week 1 first). Per week and half-day: Indisponibilite
//     makes the whole half-day unavailable, PartiellementIndisponible keeps the partial stretches, neither
//     makes it available. A non-working day is skipped. When a week changed, the teacher's unavailability
//     rows (kind 1) are rebuilt: weeks with the same unavailable places share rows, one row per run of
//     consecutive places within a day; rows already so are kept, the others deleted (GM_Suppression), the
//     new ones created (GM_Creation, appended at the end of the table), deletions first.
//   FonctionChangerMotDePasse: MotDePasseNouveau (at most 30 characters) replaces the teacher's web
//     password: one GM_Modification of the whole 560-byte .RES record.
// Each order is the data of a CM_ENVOYER_ORDRE_MODIF: kind u8, table number i32 (.RES 18, .IRS 30),
// article number i32, then the network record (none for a deletion). The base is changed as the orders say.
// Refused (False, Erreur set, nothing changed): malformed XML, an unknown entry kind, an unknown teacher, a
// malformed week set, a password too long.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace dbpeer {

inline constexpr std::uint32_t kRequeteEcritureWeb = 0x80370000;
inline constexpr std::int32_t kTableRessources = 18;
inline constexpr std::int32_t kTableIndisposRessources = 30;
inline constexpr std::size_t kTailleRessourceNet = 560;
inline constexpr std::size_t kTailleIndispoNet = 24;

class TBaseFlux {
  public:
    static constexpr int kNombreTables = 42;

    bool Lire(const std::vector<std::uint8_t>& Flux, std::string& Erreur);
    std::vector<std::uint8_t> Flux() const;

    std::vector<std::uint8_t>& Table(int Numero) { return tables_.at(static_cast<std::size_t>(Numero)); }
    std::int32_t PlacesParJour() const noexcept { return placesParJour_; }
    std::uint8_t JoursOuvres() const noexcept { return joursOuvres_; }
    std::int32_t Midi() const noexcept { return midi_; }

  private:
    std::vector<std::uint8_t> nom_;
    std::vector<std::uint8_t> controle_;
    std::array<std::vector<std::uint8_t>, kNombreTables> tables_;
    std::int32_t placesParJour_ = 0;
    std::uint8_t joursOuvres_ = 0;
    std::int32_t midi_ = 0;
};

struct TResultatEcritureWeb {
    bool SansBase = false;  // the peer serves no base (or cannot read it): nothing to apply the entry to
    bool Applique = false;
    std::string Erreur;
    std::vector<std::vector<std::uint8_t>> Ordres;
};

TResultatEcritureWeb AppliquerEcritureWeb(TBaseFlux& Base, std::string_view Xml);

// A change another client (the timetable office) makes: half-day DemiJour (0 morning, 2 afternoon) of day
// Jour (1 Monday .. 7) of the teacher named Nom (the .RES name, exactly) made unavailable or available in
// week Semaine (1..52) only, its other weeks and half-days as they are; the rows rewritten as for an entry.
// Refused (nothing changed): an unknown teacher, a day not worked, a half-day, day or week out of range.
TResultatEcritureWeb MarquerIndisponibilite(TBaseFlux& Base, std::string_view Nom, std::int64_t Jour,
                                            std::int64_t DemiJour, std::int64_t Semaine, bool Indisponible);

}  // namespace dbpeer
