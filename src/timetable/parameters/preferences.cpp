/*
 * Writes and reads the base's parameters block, a little-endian byte stream built with
 * TEcrivainBloc and read with TLecteurBloc. EcrirePreferences lays out a 64-byte header of 16-bit
 * words, then the Int32 values, the first date and passed weeks, the tests block, two hour-label
 * entries per place, the table counters, the backup, archive, sites and export settings, and a
 * closing "FIN" mark. LirePreferences reads the same stream, but each field is present only from
 * the block version where it appears, so every read is gated on the version taken from the header.
 * Reading runs with the base parameters in Local mode and ends by clearing it. The statuses, sites
 * block, tests block and the missing-end flag are process-wide state that both directions share.
 */
#include "timetable/parameters/preferences.h"

#include <algorithm>
#include <cmath>

#include "clientserver/codec/trace_simple.h"
#include "clientserver/data/net_base.h"
#include "foundation/system/version.h"
#include "foundation/text/rogner.h"
#include "platform/files/dossier_programme.h"
#include "timetable/base/tables_replique.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/calendar/libelles_heures.h"
#include "timetable/parameters/grille.h"
#include "timetable/parameters/octets_bloc.h"
#include "timetable/parameters/parametres_base.h"
#include "timetable/parameters/variables_parametres.h"
#include "timetable/reference/liens_parametres.h"
#include "timetable/sites/sites.h"

namespace {

constexpr std::int32_t X = -1;  // a stored counter that is read and not kept

// The current counter index of each entry of an older counter record, in stored order.
constexpr std::array<std::int32_t, 25> kCompteurs100{0,  1,  2,  3,  X,  8,  9,  10, 11, 12, 13, 14, 17,
                                                     18, 19, 20, 26, 25, 27, 28, 29, 30, 32, 33, 35};
constexpr std::array<std::int32_t, 29> kCompteurs116{0,  1,  2,  3,  X,  8,  9,  10, 11, 12,
                                                     13, 14, 17, 18, 19, 20, X,  26, 23, 24,
                                                     25, 27, 28, 29, 30, 32, 33, 34, 35};
constexpr std::array<std::int32_t, 35> kCompteurs140{0,  1,  2,  3,  5,  6,  7,  X,  8,  9,  10, 11,
                                                     12, 13, 14, 17, 18, 19, 20, 22, 23, 24, 25, 26,
                                                     27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38};
constexpr std::array<std::int32_t, 36> kCompteurs144{0,  1,  2,  3,  4,  5,  6,  7,  X,  8,  9,  10,
                                                     11, 12, 13, 14, 17, 18, 19, 20, 22, 23, 24, 25,
                                                     26, 27, 28, 29, 30, 32, 33, 34, 35, 36, 37, 38};

// Set by LirePreferences when an end mark was expected but not found, and reset at the start of
// each read; FinPreferencesManquante returns it.
bool gFinManquante = false;

// Copies the trimmed text into a string the caller owns.
std::string Rogner(std::string_view s) {
    return std::string(RognerBlancs(s));
}

// Reads one Int32 for each map entry in stored order and writes it to the mapped counter index. X
// entries are still read, so the stream stays aligned, but their values are dropped. With
// kCompteurs100, the fifth stored value is dropped and the sixth goes to counter 8. The first
// failed read stops the loop, and the remaining counters keep the zeros the caller filled in.
template <std::size_t N>
void LireCompteurs(TLecteurBloc& l, const std::array<std::int32_t, N>& Carte) {
    auto& compteurs = CompteursTables();
    for (std::int32_t indice : Carte) {
        std::int32_t v = 0;
        if (!l.Entier(v)) return;
        if (indice != X) compteurs[static_cast<std::size_t>(indice)] = v;
    }
}

// The old publication block (3.1.2 to before 3.1.99), read and dropped.
void SauterAnciennePublication(TLecteurBloc& l, const TypeVersion& V) {
    const std::size_t champs[] = {7, 1, 1, 1, 256, 1, 256, 256, 256, 7};
    for (std::size_t n : champs)
        l.Sauter(n);
    l.Sauter(21);
    l.Sauter(256);
    if (!EstVersionInferieure(V, {3, 1, 4})) l.Sauter(7 + 7 + 3 + 16);
    if (!EstVersionInferieure(V, {3, 1, 6})) l.Sauter(6);
    std::int32_t nombre = 0, taille = 0;
    // Without both Int32s, nothing more of the block is skipped.
    if (!l.Entier(nombre) || !l.Entier(taille)) return;
    const std::size_t debut = l.Position();
    for (std::int32_t i = 0; i < nombre; ++i) {
        // If an entry cannot be skipped, the reader jumps to the end the list announces, treating
        // negative values as 0. For example, a list starting at 100 with 3 entries of 10 bytes
        // ends at 130. The jump happens only when that end lies ahead of the current position.
        if (!l.Sauter(8)) {
            // Reading goes on after the announced list.
            const std::int64_t fin = static_cast<std::int64_t>(debut) +
                                     static_cast<std::int64_t>(std::max(nombre, 0)) * std::max(taille, 0);
            const std::int64_t voulu = fin - static_cast<std::int64_t>(l.Position());
            if (voulu > 0) l.Sauter(static_cast<std::size_t>(voulu));
            return;
        }
    }
}

// Writes the stored bytes of the label entry for half Moitie and place i, or zeros of the same
// size when there is no entry, so every place takes the same room.
void EcrireEntree(TEcrivainBloc& e, std::int32_t Moitie, std::int32_t i) {
    const TEntreeLibelleHeure* entree = EntreeLibelle(Moitie, i);
    if (entree != nullptr)
        e.Brut(entree->Octets.data(), entree->Octets.size());
    else
        e.Zeros(kTailleEntreeLibelle);
}

}  // namespace

// The statuses read with the block are kept here so the next write can start from them.
TStatutsPreferences& StatutsPreferences() {
    static TStatutsPreferences statuts;
    return statuts;
}

// The sites block, all zero until a block from 4.0.99 on is read in full.
TParametresSitesBloc& SitesPreferences() {
    static TParametresSitesBloc sites{};
    return sites;
}

// The 20-byte tests block is written back exactly as it was last read.
std::array<std::uint8_t, 20>& BlocTests() {
    static std::array<std::uint8_t, 20> bloc{};
    return bloc;
}

void InitialiserTests() {
    BlocTests().fill(0);
}

void LireTests(TLecteurBloc& Lecteur) {
    std::array<std::uint8_t, 20> lu{};
    // A short read leaves the previous 20 bytes in place.
    if (Lecteur.Brut(lu.data(), lu.size())) BlocTests() = lu;
}

void EcrireTests(TEcrivainBloc& Ecrivain) {
    Ecrivain.Brut(BlocTests().data(), BlocTests().size());
}

bool FinPreferencesManquante() {
    return gFinManquante;
}

// Takes the base file's name after the last slash or backslash, drops its extension and any
// trailing blanks, and builds a path from it. For example, "D:\Bases\Demo .bas" gives
// DossierProgramme() + "Dossier_HTML\Demo\index.htm".
std::string NomFichierHTMLParDefautBase(const std::string& NomFichierBase) {
    const std::size_t barre = NomFichierBase.find_last_of("\\/");
    std::string nom = barre == std::string::npos ? NomFichierBase : NomFichierBase.substr(barre + 1);
    const std::size_t point = nom.find_last_of('.');
    if (point != std::string::npos) nom.erase(point);
    while (!nom.empty() && nom.back() == ' ')
        nom.pop_back();
    return plateforme::DossierProgramme() + "Dossier_HTML\\" + nom + "\\index.htm";
}

// With no base given, network base 0 is used, and it is stamped with the program's own version
// before writing. The statuses and sites are copied, then filled by DonnerStatutsPreferences and
// DonnerParametresSitesPreferences.
std::vector<std::uint8_t> EcrirePreferences(TNetBase* Base) {
    if (Base == nullptr) Base = NetBaseZero();
    TypeVersion v;
    if (Base != nullptr) {
        Base->VersionDuLogiciel(v);
        Base->SetVersion(v);
    }
    const TGrille& g = Grille();
    const TVariablesParametres& p = VariablesParametres();
    const TParametresBase& pb = ParametresBase();
    TStatutsPreferences statuts = StatutsPreferences();
    DonnerStatutsPreferences(statuts);
    TParametresSitesBloc sites = SitesPreferences();
    DonnerParametresSitesPreferences(sites.data());

    TEcrivainBloc e;
    // Keeps only the low 16 bits, so values above 65535 or below 0 wrap around.
    auto mot = [&e](std::int64_t valeur) { e.Mot(static_cast<std::uint16_t>(valeur)); };
    mot(v.Majeur);
    mot(v.Mineur);
    mot(v.Release);
    mot(g.PlacesParJour);
    mot(pb.NombreJoursOuvres());
    mot(g.HeuresParJour);
    mot(pb.GetJoursOuvres());
    mot(p.Places[0]);
    mot(0);
    mot(p.Places[1]);
    mot(p.Places[2]);
    mot(v.Build);
    e.Zeros(4);
    mot(p.VolumeAnnuel ? 1 : 0);
    mot(0);
    mot(p.Entiers[0x03 - 1]);
    for (std::uint16_t s : statuts.Places)
        mot(s);
    mot(0);
    mot(p.Octet0304);
    mot(statuts.OctetConserve);
    mot(p.Effectifs0500 ? 1 : 0);
    mot(p.Effectifs0600 ? 1 : 0);
    // The 12 zero bytes bring the header to 64 bytes. Its words land at the offsets
    // LirePreferences reads: Build at 22, the annual-volume flag at 28, integer 0x03 at 32, the
    // four statuses at 34 to 40, and the bytes 0304, kept status, 0500 and 0600 at 44 to 50.
    e.Zeros(12);

    // Entiers[0] comes first and then codes 09, 0a, 0b, 0c, 08 and 07. This is the order the
    // reader uses for a current-version block.
    for (std::int32_t code : {0x01, 0x09, 0x0a, 0x0b, 0x0c, 0x08, 0x07})
        e.Entier(p.Entiers[static_cast<std::size_t>(code - 1)]);
    e.DateHeure(pb.PremiereDate);
    e.Brut(pb.SemainesPassees.Octets.data(), pb.SemainesPassees.Octets.size());
    EcrireTests(e);
    // Half 0 and then half 1 for each place, interleaved the same way the reader's loop reads
    // them.
    for (std::int32_t i = 0; i < g.PlacesParJour; ++i) {
        EcrireEntree(e, 0, i);
        EcrireEntree(e, 1, i);
    }
    // Every counter is written in full, which matches the reader's path for 4.0.99 and later.
    for (std::int32_t c : CompteursTables())
        e.Entier(c);
    e.Octet(statuts.Statut0004);
    e.Texte(pb.NomFichierHTML);
    e.Octet(pb.AjoutSemainesRessources);
    e.ChaineCourte(255, p.NomEtablissement);
    e.Octet(pb.Sauvegarde.Actif);
    e.Entier(pb.Sauvegarde.Intervalle);
    // Folders are written trimmed.
    e.Texte(Rogner(pb.Sauvegarde.Dossier));
    e.DateHeure(pb.Sauvegarde.Prochaine);
    e.Octet(pb.Archivage.Actif);
    e.DateHeure(pb.Archivage.Heure);
    e.Entier(pb.Archivage.Intervalle);
    e.Texte(Rogner(pb.Archivage.Dossier));
    e.DateHeure(pb.Archivage.Prochaine);
    e.Octet(pb.Option0700);
    e.Octet(p.Octet0800);
    e.Entier(p.Entier0900);
    e.Brut(sites.data(), sites.size());
    // A reserved byte, an empty text and 12 zero bytes follow the sites. The reader skips exactly
    // these.
    e.Octet(0);
    e.Texte({});
    e.Zeros(4 + 8);
    e.Octet(pb.Option0b00);
    e.Texte(pb.Export.Texte);
    e.Octet(pb.Export.Drapeau != 0 ? 1 : 0);
    e.Octet(pb.Export.Octet);
    e.DateHeure(pb.Export.Heure);
    e.Entier(pb.Export.Nombre);
    e.Octet(pb.Export.Dernier);
    e.Octet(pb.Option0d00 != 0 ? 1 : 0);
    e.Octet(pb.OptionCFA != 0 ? 1 : 0);
    // The reader checks this as the four bytes {3, 'F', 'I', 'N'}.
    e.ChaineCourte(3, "FIN");
    return std::move(e.Octets);
}

// A null Base means network base 0. EB_SansErreurFichiers is cleared, the parameters are
// reinitialised, and the old status values and the end flag are reset before reading starts.
void LirePreferences(const std::uint8_t* Bloc, std::size_t Taille, TNetBase* Base,
                     const std::string& NomFichierBase) {
    if (Base == nullptr) Base = NetBaseZero();
    TParametresBase& pb = ParametresBase();
    TVariablesParametres& p = VariablesParametres();
    TStatutsPreferences& statuts = StatutsPreferences();
    TGrille& g = Grille();

    pb.SetLocal(true);
    if (Base != nullptr) Base->RetirerEtat(EB_SansErreurFichiers);
    VelParametre::InitialiserParametres();
    statuts.AnciennesValeurs = {};
    gFinManquante = false;

    // A null Bloc is read as an empty block, so every read fails and the values set above remain.
    TLecteurBloc l(Bloc, Bloc != nullptr ? Taille : 0);
    TypeVersion V = Base != nullptr ? Base->Version : TypeVersion{};
    // avant(a, b, c) is true when the block's version is below a.b.c. Each optional field below is
    // read only within its version range.
    auto avant = [&V](std::uint32_t a, std::uint32_t b, std::uint32_t c) {
        return EstVersionInferieure(V, {a, b, c});
    };

    // The status window is normalised on every read, against the grid read here or, without one, the grid
    // in force: a block without a usable header never leaves the window of a fresh process (all zero).
    bool statutsNormalises = false;
    std::array<std::uint8_t, 64> entete{};
    // Without a full 64-byte header, nothing from the header is read.
    if (l.Brut(entete.data(), entete.size())) {
        auto mot = [&entete](std::size_t o) { return DecoderFixe16(entete.data() + o); };
        if (Base != nullptr) Base->VersionDuLogiciel(V);
        V.Majeur = mot(0);
        V.Mineur = mot(2);
        V.Release = mot(4);
        V.Build = 0;
        // Build is stored only from 3.1.1; older blocks read as build 0.
        if (!avant(3, 1, 1)) V.Build = mot(22);
        if (Base != nullptr) Base->SetVersion(V);
        // A major version of 1 leaves the grid, places and Int32 values as they are.
        if (V.Majeur != 1) {
            if (avant(6, 0, 7) && Base != nullptr) Base->AjouterEtat(EB_SansErreurFichiers);
            // Places per day are clamped to 1..kNombreLibellesHeures-1 and hours to 1..24, and
            // places per hour is at least 1. For example, 20 places over 8 hours gives 2 per hour,
            // while 5 places over 8 hours gives 0, which becomes 1.
            g.PlacesParJour = std::clamp<std::int32_t>(mot(6), 1, kNombreLibellesHeures - 1);
            g.JoursOuvres = mot(8);
            g.DernierJourOuvre = g.JoursOuvres - 1;
            g.HeuresParJour = std::clamp<std::int32_t>(mot(10), 1, 24);
            g.PlacesParHeure = std::max(g.PlacesParJour / g.HeuresParJour, 1);
            p.Places[0] = mot(14);
            // From 4.0.99 the stored byte is used as it is. From 3.0.0 it is shifted left one bit
            // with the low bit cleared, so 0x1F becomes 0x3E. Older blocks take the default.
            std::uint8_t jours = kJoursOuvresParDefaut;
            if (!avant(4, 0, 99))
                jours = static_cast<std::uint8_t>(mot(12));
            else if (!avant(3, 0, 0))
                jours = static_cast<std::uint8_t>((mot(12) << 1) & 0xFE);
            pb.DefinirJoursOuvres(jours);
            // A first place beyond the day is replaced by half the day; with 20 places, 25 becomes
            // 10.
            if (p.Places[0] > g.PlacesParJour) p.Places[0] = g.PlacesParJour / 2;
            NormaliserStatutsPreferences();
            statutsNormalises = true;
            p.Places[1] = mot(18);
            p.Places[2] = avant(3, 0, 5) ? 0 : mot(20);
            p.Effectifs0500 = avant(3, 1, 99) ? false : mot(48) != 0;
            p.Effectifs0600 = avant(4, 0, 3) ? true : mot(50) != 0;
            // Before 2.0.86, word 12 is taken as weekly and multiplied by 52. Before 2.0.91 it is
            // taken as it is. Later, the value comes from the Int32 that follows the header, with
            // 4 bytes skipped after it before 3.1.6.
            if (avant(2, 0, 86)) {
                p.Entiers[0] = mot(12) * 52;
            } else {
                p.VolumeAnnuel = mot(28) == 1;
                if (avant(2, 0, 91)) {
                    p.Entiers[0] = mot(12);
                } else {
                    if (!avant(3, 0, 0)) {
                        for (std::size_t i = 0; i < 4; ++i)
                            statuts.Places[i] = mot(34 + 2 * i);
                        p.Octet0304 = static_cast<std::uint8_t>(mot(44));
                        statuts.OctetConserve = static_cast<std::uint8_t>(mot(46));
                        PrendreStatutsPreferences(statuts);
                    }
                    l.Entier(p.Entiers[0]);
                    if (avant(3, 1, 6)) l.Sauter(4);
                }
            }
            if (!avant(2, 0, 104)) p.Entiers[0x03 - 1] = mot(32);
            if (!avant(2, 0, 94)) {
                l.Entier(p.Entiers[0x09 - 1]);
                if (!avant(2, 0, 96)) {
                    l.Entier(p.Entiers[0x0a - 1]);
                    l.Entier(p.Entiers[0x0b - 1]);
                    l.Entier(p.Entiers[0x0c - 1]);
                }
                // Old value 0 is read only from 2.0.108 up to 3.1.6, and old value 1 only before
                // 3.1.6.
                if (!avant(2, 0, 108) && avant(3, 1, 6)) l.Entier(statuts.AnciennesValeurs[0]);
                if (avant(3, 1, 6)) l.Entier(statuts.AnciennesValeurs[1]);
                l.Entier(p.Entiers[0x08 - 1]);
                if (!avant(2, 0, 98)) l.Entier(p.Entiers[0x07 - 1]);
            }
        }
    }

    // When no usable header was read, the statuses are normalised against the grid already in
    // force.
    if (!statutsNormalises) NormaliserStatutsPreferences();
    g.PlacesParHeureLecture = g.PlacesParHeure;
    DeriverGrille();

    // Before 3.0.0, 172 bytes precede the first date.
    if (avant(3, 0, 0)) l.Sauter(172);
    double premiere = 0;
    // The local setter empties the passed weeks, so they have to be read after it.
    if (l.DateHeure(premiere)) pb.DefinirPremiereDate(premiere, true);
    // Before 2.0.77 there are no passed weeks. Before 2.0.93 a date is stored instead, and n
    // counts the whole weeks from the first date, clamped to 0..52. A date 21 days after the first
    // date gives n = 3, passed to PremieresSemaines over weeks 1 to 52.
    if (avant(2, 0, 77)) {
        pb.DefinirSemainesPassees(TypeDomaineHebdomadaire{}, true);
    } else if (avant(2, 0, 93)) {
        double date = 0;
        if (l.DateHeure(date)) {
            const std::int64_t n = JoursDe(date - pb.PremiereDate) / 7;
            TypeDomaineHebdomadaire tout;
            for (std::int32_t s = 1; s <= 52; ++s)
                tout.Inclure(s);
            pb.DefinirSemainesPassees(
                TMethodesDomaine::PremieresSemaines(
                    tout, static_cast<std::int32_t>(std::clamp<std::int64_t>(n, 0, 52))),
                true);
        }
    } else {
        TypeDomaineHebdomadaire s;
        if (l.Brut(s.Octets.data(), s.Octets.size())) pb.DefinirSemainesPassees(s, true);
    }
    if (!avant(3, 1, 0) && avant(4, 0, 99)) l.Sauter(7);
    if (avant(4, 0, 99)) l.Sauter(14);
    // The tests block is stored from 3.1.1.
    if (!avant(3, 1, 1)) LireTests(l);

    // Before 3.0.0 an entry holds 7 bytes and its marks are derived. Half 0 marks the places that
    // start an hour (with 2 places per hour, places 0, 2 and 4), and half 1 marks only the last
    // place.
    const bool anciensLibelles = avant(3, 0, 0);
    for (std::int32_t i = 0; i < g.PlacesParJour; ++i)
        for (std::int32_t moitie = 0; moitie < 2; ++moitie) {
            TEntreeLibelleHeure* e = EntreeLibelle(moitie, i);
            TEntreeLibelleHeure lue;
            if (!l.Brut(lue.Octets.data(), anciensLibelles ? 7 : kTailleEntreeLibelle)) break;
            // Byte 0 is capped at 6.
            if (lue.Octets[0] > 6) lue.Octets[0] = 6;
            if (anciensLibelles)
                lue.DefinirMarques(moitie == 0 ? i % g.PlacesParHeure == 0 : i == g.PlacesParJour - 1);
            // A one-digit hour stored with a leading blank gets its "0".
            if (lue.Octets[0] >= 2 && lue.Octets[1] == ' ') lue.Octets[1] = '0';
            // Without an entry, the bytes are still consumed so the stream stays aligned.
            if (e != nullptr) *e = lue;
        }
    CopierMarquesFin();

    if (avant(2, 0, 12)) l.Sauter(36);
    // The counters are zeroed first, so any counter the stored format lacks stays 0. Blocks before
    // 3.0.0 store no counters.
    CompteursTables().fill(0);
    if (!avant(4, 0, 99)) {
        for (std::int32_t& c : CompteursTables())
            if (!l.Entier(c)) break;
    } else if (!avant(4, 0, 6)) {
        LireCompteurs(l, kCompteurs144);
    } else if (!avant(3, 1, 99)) {
        LireCompteurs(l, kCompteurs140);
    } else if (!avant(3, 1, 7)) {
        LireCompteurs(l, kCompteurs116);
    } else if (!avant(3, 0, 0)) {
        LireCompteurs(l, kCompteurs100);
    }
    RafraichirVersionBase();

    // Before 3.0.5 the status is not stored and takes 29.
    if (avant(3, 0, 5))
        statuts.Statut0004 = 29;
    else
        l.Octet(statuts.Statut0004);

    std::string html;
    if (!avant(3, 0, 7)) l.Texte(html);
    // An empty or blank name falls back to the default built from the base file. A name that is
    // not blank is kept untrimmed.
    pb.NomFichierHTML = Rogner(html).empty() ? NomFichierHTMLParDefautBase(NomFichierBase) : html;

    if (!avant(4, 0, 12)) {
        bool ajout = false;
        if (l.Booleen(ajout)) pb.AjoutSemainesRessources = ajout ? 1 : 0;
    }
    if (!avant(3, 0, 13)) l.ChaineCourte(255, p.NomEtablissement);

    // Backup and archive are stored from 3.0.31. Each is read onto a copy of the current record,
    // so a field that fails to read keeps its earlier value. A backup interval of 0 becomes 1.
    if (!avant(3, 0, 31)) {
        TSauvegarde s = pb.Sauvegarde;
        l.Octet(s.Actif);
        l.Entier(s.Intervalle);
        l.Texte(s.Dossier);
        l.DateHeure(s.Prochaine);
        s.Dossier = Rogner(s.Dossier);
        if (s.Intervalle == 0) s.Intervalle = 1;
        pb.Sauvegarde = s;
        TArchivage a = pb.Archivage;
        l.Octet(a.Actif);
        l.DateHeure(a.Heure);
        l.Entier(a.Intervalle);
        l.Texte(a.Dossier);
        l.DateHeure(a.Prochaine);
        a.Dossier = Rogner(a.Dossier);
        pb.Archivage = a;
    }
    // The publication block exists only from 3.1.2 up to 3.1.99, and is read and dropped.
    if (!avant(3, 1, 2) && avant(3, 1, 99)) SauterAnciennePublication(l, V);

    // These values are reset before the gated read, so blocks before 4.0.5 get 0, 0 and 5.
    pb.Option0700 = 0;
    p.Octet0800 = 0;
    p.Entier0900 = 5;
    if (!avant(4, 0, 5)) {
        l.Octet(pb.Option0700);
        l.Octet(p.Octet0800);
        l.Entier(p.Entier0900);
    }
    if (!avant(4, 0, 7) && avant(4, 0, 99)) l.Sauter(1);
    // Before 4.0.99 the sites get a null block. Later, the block is taken only when all of it was
    // read, and the reserved fields EcrirePreferences writes after it are skipped.
    if (avant(4, 0, 99)) {
        PrendreParametresSitesPreferences(nullptr);
    } else {
        TParametresSitesBloc sites{};
        if (l.Brut(sites.data(), sites.size())) {
            SitesPreferences() = sites;
            PrendreParametresSitesPreferences(sites.data());
        }
        std::string reserve;
        l.Sauter(1);
        l.Texte(reserve);
        l.Sauter(4 + 8);
    }
    pb.Option0b00 = 0;
    if (!avant(4, 0, 99)) l.Octet(pb.Option0b00);
    // Export is stored from 5.0.4, and its text is cut to 255 characters. Dernier is stored only
    // from 6.0.5 and is otherwise 1. The record goes through DefinirExport in the local branch,
    // which stores it and sets Modifie when it differs.
    if (!avant(5, 0, 4)) {
        TExport x = pb.Export;
        bool drapeau = x.Drapeau != 0;
        l.Texte(x.Texte);
        if (x.Texte.size() > 255) x.Texte.resize(255);
        l.Booleen(drapeau);
        x.Drapeau = drapeau ? 1 : 0;
        l.Octet(x.Octet);
        l.DateHeure(x.Heure);
        l.Entier(x.Nombre);
        x.Dernier = 1;
        if (!avant(6, 0, 5)) l.Octet(x.Dernier);
        pb.DefinirExport(x, true);
    }
    // Option0d00 keeps its current value when it is absent or fails to read, while OptionCFA below
    // is reset to 0 first.
    if (!avant(5, 0, 6)) {
        bool b = pb.Option0d00 != 0;
        if (l.Booleen(b)) pb.Option0d00 = b ? 1 : 0;
    }
    pb.OptionCFA = 0;
    if (!avant(5, 0, 99)) {
        bool b = false;
        if (l.Booleen(b)) pb.OptionCFA = b ? 1 : 0;
    }

    TypeVersion programme;
    if (Base != nullptr) Base->VersionDuLogiciel(programme);
    // The end mark is checked only when SontVersionsEgales(V, programme, 3) holds. A missing or
    // different mark sets the flag and writes a trace.
    if (Base != nullptr && SontVersionsEgales(V, programme, 3)) {
        std::array<std::uint8_t, 4> fin{};
        if (!l.Brut(fin.data(), fin.size()) || fin != std::array<std::uint8_t, 4>{3, 'F', 'I', 'N'}) {
            gFinManquante = true;
            TraceReseau().Tracer("Bloc des parametres de la base sans sa marque de fin \"FIN\"", 1);
        }
    }
    // Local mode ends here, so later setter calls take their normal branch.
    pb.SetLocal(false);
}
