/*
 * Applies web entries, sent as XML, to a base held in memory as its serialized stream, and returns
 * the change orders that describe what was written. TBaseFlux::Lire splits the stream into the
 * name block, the control file and the tables, and reads the day layout from the control file;
 * Flux rebuilds the same stream. AppliquerEcritureWeb and MarquerIndisponibilite first find the
 * teacher's record. A password entry is then rewritten in place; the other writes go through
 * ReecrireIndisponibilites, which turns the teacher's unavailability rows into a week-by-place
 * grid, lets the caller edit it, and writes back only the rows that differ. Records are addressed
 * by their byte offset in their table (the article); the scans never return offset 0, so 0 means
 * none, and an all-0xFF record is free.
 */
#include "ecritures_web.h"

#include <pugixml.hpp>

#include <algorithm>
#include <charconv>
#include <cstring>
#include <functional>

#include "clientserver/codec/octets_le.h"

namespace dbpeer {
namespace {

using Octets = std::vector<std::uint8_t>;

// The name block at the head of the stream is a fixed 256 bytes, read and written back untouched.
constexpr std::size_t kTailleNomBase = 256;
constexpr std::size_t kPositionLibelles = 127;  // start labels of the places in the control file
constexpr std::size_t kTailleLibellesPlace = 18;
// Byte offsets inside a resource record; the name and password fields each hold a length byte
// followed by their characters.
constexpr std::size_t oNom = 81, oNumeroExterne = 176, oGenre = 180, oMotDePasse = 228;
constexpr std::size_t kLongueurMotDePasse = 30, kLongueurNom = 30;
constexpr std::uint8_t kGenreEnseignant = 0;
constexpr std::uint8_t kGenreIndisponibilite = 1;
// Weeks are numbered 1 to 52; index 0 of the week arrays is unused.
constexpr int kSemaines = 52;
constexpr std::uint8_t GM_Creation = 0, GM_Modification = 1, GM_Suppression = 2;

// A record is free when every byte is 0xFF; every scan here skips free records, and deleted rows
// are filled this way.
bool Libre(const std::uint8_t* p, std::size_t n) {
    return std::all_of(p, p + n, [](std::uint8_t o) { return o == 0xFF; });
}

// Parses a whole decimal integer, ignoring surrounding spaces and tabs; trailing characters,
// overflow or an empty text give false, e.g. " 12\t" gives 12 but "12a" fails.
bool Entier(std::string_view texte, std::int64_t& valeur) {
    while (!texte.empty() && (texte.front() == ' ' || texte.front() == '\t'))
        texte.remove_prefix(1);
    while (!texte.empty() && (texte.back() == ' ' || texte.back() == '\t'))
        texte.remove_suffix(1);
    const auto [fin, erreur] = std::from_chars(texte.data(), texte.data() + texte.size(), valeur);
    return erreur == std::errc{} && fin == texte.data() + texte.size() && !texte.empty();
}

// False both when the child element is missing and when its text is not an integer.
bool EntierFils(pugi::xml_node parent, const char* nom, std::int64_t& valeur) {
    const pugi::xml_node n = parent.child(nom);
    return n && Entier(n.child_value(), valeur);
}

// Builds one change order: the kind byte at 0, the table number at 1 and the article at 5 (both
// little-endian), then the record bytes when given; a deletion passes no record and yields just
// the 9-byte header.
Octets Ordre(std::uint8_t genre, std::int32_t table, std::uint32_t article, const std::uint8_t* article_net,
             std::size_t taille) {
    // Sized once: the header, then the record copied in.
    Octets o(9 + (article_net != nullptr ? taille : 0), 0);
    o[0] = genre;
    octets_le::EcrireI32(o.data() + 1, table);
    octets_le::EcrireU32(o.data() + 5, article);
    if (article_net != nullptr) std::copy(article_net, article_net + taille, o.begin() + 9);
    return o;
}

// The article number of the teacher whose external number is Ident; 0 when none.
std::uint32_t ArticleEnseignant(const Octets& ressources, std::int64_t ident) {
    // Starts at the second record, so a match is never article 0; a negative Ident can never equal
    // the unsigned 32-bit field.
    for (std::size_t a = kTailleRessourceNet; a + kTailleRessourceNet <= ressources.size();
         a += kTailleRessourceNet) {
        const std::uint8_t* r = ressources.data() + a;
        if (!Libre(r, kTailleRessourceNet) && r[oGenre] == kGenreEnseignant &&
            octets_le::LireU32(r + oNumeroExterne) == static_cast<std::uint64_t>(ident))
            return static_cast<std::uint32_t>(a);
    }
    return 0;
}

// The article number of the teacher whose name (a short string at oNom) is Nom; 0 when none.
std::uint32_t ArticleEnseignantNomme(const Octets& ressources, std::string_view Nom) {
    for (std::size_t a = kTailleRessourceNet; a + kTailleRessourceNet <= ressources.size();
         a += kTailleRessourceNet) {
        const std::uint8_t* r = ressources.data() + a;
        // Clamped so a corrupt length byte never reads past the 30 name bytes.
        const std::size_t n = std::min<std::size_t>(r[oNom], kLongueurNom);
        if (!Libre(r, kTailleRessourceNet) && r[oGenre] == kGenreEnseignant &&
            std::string_view(reinterpret_cast<const char*>(r + oNom + 1), n) == Nom)
            return static_cast<std::uint32_t>(a);
    }
    return 0;
}

using TSemaines = std::array<std::uint8_t, 7>;  // bit n of byte n / 8: week n

// One unavailability row: its article in the table, first and last place, and week set; Apparie
// marks a row found identical in the old and new states.
struct TLigne {
    std::uint32_t Article = 0;
    std::int32_t Premiere = 0, Derniere = 0;
    TSemaines Semaines{};
    bool Apparie = false;
};

// Week 52, for instance, is bit 4 of byte 6.
bool ContientSemaine(const TSemaines& s, int semaine) {
    return (s[static_cast<std::size_t>(semaine / 8)] >> (semaine % 8) & 1) != 0;
}

// A week set of 52 characters '0'/'1', week 1 first; an absent element is the empty set.
bool LireSemaines(pugi::xml_node parent, const char* nom, std::array<bool, kSemaines + 1>& semaines) {
    semaines.fill(false);
    const pugi::xml_node n = parent.child(nom);
    if (!n) return true;
    const std::string_view texte = n.child_value();
    // Anything other than exactly 52 characters, all '0' or '1', refuses the entry.
    if (texte.size() != kSemaines) return false;
    for (int s = 1; s <= kSemaines; ++s) {
        const char c = texte[static_cast<std::size_t>(s - 1)];
        if (c != '0' && c != '1') return false;
        semaines[static_cast<std::size_t>(s)] = c == '1';
    }
    return true;
}

TResultatEcritureWeb Refus(std::string erreur) {
    TResultatEcritureWeb r;
    r.Erreur = std::move(erreur);
    return r;
}

// Only the password field changes: the length byte takes the size, and the 30 bytes are zeroed
// first so no old character survives a shorter password; the whole record goes out as a
// modification order.
TResultatEcritureWeb ChangerMotDePasse(TBaseFlux& Base, pugi::xml_node racine, std::uint32_t article) {
    const pugi::xml_node n = racine.child("MotDePasseNouveau");
    if (!n) return Refus("MotDePasseNouveau absent");
    const std::string_view mot = n.child_value();
    if (mot.size() > kLongueurMotDePasse) return Refus("mot de passe trop long");
    std::uint8_t* r = Base.Table(kTableRessources).data() + article;
    r[oMotDePasse] = static_cast<std::uint8_t>(mot.size());
    std::memset(r + oMotDePasse + 1, 0, kLongueurMotDePasse);
    if (!mot.empty()) std::memcpy(r + oMotDePasse + 1, mot.data(), mot.size());
    TResultatEcritureWeb res;
    res.Applique = true;
    res.Ordres.push_back(Ordre(GM_Modification, kTableRessources, article, r, kTailleRessourceNet));
    return res;
}

// The places of a teacher's half-days, week by week, as the base lays them out: the working days in order,
// each of PlacesParJour places, the morning before the midday place and the afternoon from it.
struct TGrilleIndispos {
    std::array<std::int32_t, 8> Debuts{};  // first place of day d (1..7), -1 for a day not worked
    std::int32_t Jours = 0, ParJour = 0, Midi = 0;
    std::vector<std::vector<bool>> Semaines;  // [week 1..52][place]: unavailable

    // The first and last place of half-day g (0 morning, 1 lunch break: none, 2 afternoon) of day d; False
    // for a day not worked.
    bool Places(std::int64_t d, std::int64_t g, std::int32_t& premiere, std::int32_t& derniere) const {
        const std::int32_t debut = Debuts[static_cast<std::size_t>(d)];
        if (debut < 0) return false;
        premiere = 0, derniere = -1;  // no lunch break: the middle half-day is empty
        // With debut 10, Midi 4 and ParJour 10, the morning is places 10..13 and the afternoon
        // 14..19; any other g keeps the empty range 0..-1.
        if (g == 0) premiere = debut, derniere = debut + Midi - 1;
        if (g == 2) premiere = debut + Midi, derniere = debut + ParJour - 1;
        return true;
    }
    // Sets the state of one week for places premiere..derniere inclusive; an empty range leaves
    // the grid untouched, and the places must lie below Jours * ParJour.
    void Marquer(std::int32_t premiere, std::int32_t derniere, int semaine, bool indisponible) {
        for (std::int32_t p = premiere; p <= derniere; ++p)
            Semaines[static_cast<std::size_t>(semaine)][static_cast<std::size_t>(p)] = indisponible;
    }
};

// Reads the unavailability rows (kind 1) of the teacher at article proprietaire into a grid, lets Modifier
// change it (an error text refuses the change, nothing applied), then rewrites the rows as the grid says.
TResultatEcritureWeb ReecrireIndisponibilites(TBaseFlux& Base, std::uint32_t proprietaire,
                                              const std::function<std::string(TGrilleIndispos&)>& Modifier) {
    const std::int32_t parJour = Base.PlacesParJour();
    if (parJour <= 0) return Refus("aucune place par jour");
    TGrilleIndispos gi;
    gi.ParJour = parJour;
    // Days are numbered by their bit in JoursOuvres, and working days get consecutive blocks; e.g.
    // bits 1, 2 and 4 with 10 places a day give starts 0, 10, -1, 20 and 3 days.
    for (int d = 1; d <= 7; ++d)
        gi.Debuts[static_cast<std::size_t>(d)] =
            (Base.JoursOuvres() >> d & 1) != 0 ? gi.Jours++ * parJour : -1;
    // Index 0 is no day, so Places refuses day 0.
    gi.Debuts[0] = -1;
    const std::int32_t jours = gi.Jours;
    const std::int32_t total = jours * parJour;
    // Clamped so a midday beyond the day's places cannot push the morning into the next day.
    gi.Midi = std::clamp(Base.Midi(), 0, parJour);

    // The teacher's unavailable places, week by week.
    Octets& table = Base.Table(kTableIndisposRessources);
    std::vector<TLigne> anciennes;
    // Only rows of this owner and of kind 1 are gathered; rows of other owners or kinds stay as
    // they are.
    for (std::size_t a = kTailleIndispoNet; a + kTailleIndispoNet <= table.size(); a += kTailleIndispoNet) {
        const std::uint8_t* r = table.data() + a;
        if (Libre(r, kTailleIndispoNet) || octets_le::LireU32(r) != proprietaire ||
            r[4] != kGenreIndisponibilite)
            continue;
        TLigne l;
        l.Article = static_cast<std::uint32_t>(a);
        l.Premiere = octets_le::LireI32(r + 8);
        l.Derniere = octets_le::LireI32(r + 12);
        std::memcpy(l.Semaines.data(), r + 16, 7);
        anciennes.push_back(l);
    }
    auto& grille = gi.Semaines;
    grille.assign(kSemaines + 1, std::vector<bool>(static_cast<std::size_t>(total)));
    // Each old row is projected onto its weeks and clipped to the grid, so a row reaching past the
    // last place does not overflow it.
    for (const TLigne& l : anciennes)
        for (int s = 1; s <= kSemaines; ++s)
            if (ContientSemaine(l.Semaines, s))
                for (std::int32_t p = std::max(l.Premiere, 0); p <= std::min(l.Derniere, total - 1); ++p)
                    grille[static_cast<std::size_t>(s)][static_cast<std::size_t>(p)] = true;
    // The snapshot is taken once the grid is filled, so an edit that changes nothing gives no
    // order; the table is not touched before Modifier succeeds, so a refusal leaves the base as it
    // was.
    const auto avant = grille;
    if (std::string erreur = Modifier(gi); !erreur.empty()) return Refus(std::move(erreur));

    TResultatEcritureWeb res;
    res.Applique = true;
    if (grille == avant) return res;

    // The rows of the new state: weeks with the same places share rows, one a run of places within a day.
    std::vector<std::pair<std::vector<bool>, TSemaines>> groupes;
    // Weeks with the same unavailable places share one week set; weeks with none produce no rows.
    for (int s = 1; s <= kSemaines; ++s) {
        const auto& places = grille[static_cast<std::size_t>(s)];
        if (std::none_of(places.begin(), places.end(), [](bool b) { return b; })) continue;
        auto it =
            std::find_if(groupes.begin(), groupes.end(), [&](const auto& g) { return g.first == places; });
        if (it == groupes.end()) it = groupes.insert(groupes.end(), {places, TSemaines{}});
        it->second[static_cast<std::size_t>(s / 8)] |= static_cast<std::uint8_t>(1u << (s % 8));
    }
    std::vector<TLigne> nouvelles;
    for (const auto& [places, semaines] : groupes)
        for (std::int32_t jour = 0; jour < jours; ++jour)
            for (std::int32_t p = jour * parJour, fin = p + parJour; p < fin;) {
                if (!places[static_cast<std::size_t>(p)]) {
                    ++p;
                    continue;
                }
                // A run stops at the end of its day even when the next day starts unavailable, so
                // a row never spans two days; e.g. places 8..12 with 10 a day give rows 8..9 and
                // 10..12.
                TLigne l;
                l.Premiere = p;
                while (p < fin && places[static_cast<std::size_t>(p)])
                    ++p;
                l.Derniere = p - 1;
                l.Semaines = semaines;
                nouvelles.push_back(l);
            }
    // Each old row is paired with at most one identical new row and both are left as they are; a
    // duplicate old row beyond the first stays unpaired and is deleted.
    for (TLigne& a : anciennes)
        for (TLigne& n : nouvelles)
            if (!n.Apparie && n.Premiere == a.Premiere && n.Derniere == a.Derniere &&
                n.Semaines == a.Semaines) {
                n.Apparie = a.Apparie = true;
                break;
            }
    for (const TLigne& a : anciennes) {
        if (a.Apparie) continue;
        // Deleted rows are freed in place and not reused; new rows always go to the end of the
        // table.
        std::fill_n(table.begin() + a.Article, kTailleIndispoNet, 0xFF);
        res.Ordres.push_back(Ordre(GM_Suppression, kTableIndisposRessources, a.Article, nullptr, 0));
    }
    // An empty table first gets a free record, so the first new row lands at article
    // kTailleIndispoNet and never at 0.
    if (table.empty()) table.assign(kTailleIndispoNet, 0xFF);
    for (const TLigne& n : nouvelles) {
        if (n.Apparie) continue;
        std::uint8_t r[kTailleIndispoNet] = {};
        octets_le::EcrireU32(r, proprietaire);
        r[4] = kGenreIndisponibilite;
        octets_le::EcrireI32(r + 8, n.Premiere);
        octets_le::EcrireI32(r + 12, n.Derniere);
        std::memcpy(r + 16, n.Semaines.data(), 7);
        // The article is the offset where the record is about to be appended.
        const auto article = static_cast<std::uint32_t>(table.size());
        table.insert(table.end(), r, r + kTailleIndispoNet);
        res.Ordres.push_back(Ordre(GM_Creation, kTableIndisposRessources, article, r, kTailleIndispoNet));
    }
    return res;
}

// An unavailability entry: each half-day it names takes, week by week, its state (see the header).
TResultatEcritureWeb SaisirIndisponibilites(TBaseFlux& Base, pugi::xml_node racine,
                                            std::uint32_t proprietaire) {
    return ReecrireIndisponibilites(Base, proprietaire, [&](TGrilleIndispos& g) -> std::string {
        // A half-day is validated before its day is checked as worked, so a malformed half-day of
        // a non-working day still refuses the whole entry.
        for (pugi::xml_node jour : racine.child("ListeJour").children("Jour")) {
            std::int64_t d = 0;
            // The number comes from a child element G, or else from an attribute G.
            if (!EntierFils(jour, "G", d) && !Entier(jour.attribute("G").value(), d))
                return "jour sans numéro";
            if (d < 1 || d > 7) return "jour " + std::to_string(d) + " hors de la semaine";
            for (pugi::xml_node demi : jour.children("DemiJour")) {
                std::int64_t n = 0;
                if (!EntierFils(demi, "G", n) && !Entier(demi.attribute("G").value(), n))
                    return "demi-journée sans numéro";
                if (n < 0 || n > 2) return "demi-journée " + std::to_string(n) + " inconnue";
                std::array<bool, kSemaines + 1> indispo{}, partiel{};
                if (!LireSemaines(demi, "Indisponibilite", indispo) ||
                    !LireSemaines(demi, "PartiellementIndisponible", partiel))
                    return "ensemble de semaines mal formé";
                std::int32_t premiere = 0, derniere = -1;
                if (!g.Places(d, n, premiere, derniere)) continue;  // not a working day
                // Per week: a week marked unavailable sets the places, a week only partially
                // unavailable leaves them, and any other week clears them; e.g. week 3 in
                // Indisponibilite marks, week 4 only in PartiellementIndisponible keeps, week 5 in
                // neither frees.
                for (int s = 1; s <= kSemaines; ++s) {
                    if (partiel[static_cast<std::size_t>(s)] && !indispo[static_cast<std::size_t>(s)])
                        continue;
                    g.Marquer(premiere, derniere, s, indispo[static_cast<std::size_t>(s)]);
                }
            }
        }
        return {};
    });
}

}  // namespace

// Layout: the 256-byte name, then the control file and each table, each prefixed by its size as a
// little-endian signed 32-bit integer; on a failed check the members read so far have already been
// replaced.
bool TBaseFlux::Lire(const Octets& Flux, std::string& Erreur) {
    std::size_t pos = 0;
    auto bloc = [&](std::size_t taille, Octets& cible) {
        // pos never exceeds the stream size, so this subtraction cannot wrap.
        if (taille > Flux.size() - pos) return false;
        cible.assign(Flux.begin() + static_cast<std::ptrdiff_t>(pos),
                     Flux.begin() + static_cast<std::ptrdiff_t>(pos + taille));
        pos += taille;
        return true;
    };
    auto fichier = [&](Octets& cible) {
        Octets taille;
        if (!bloc(4, taille)) return false;
        const std::int32_t n = octets_le::LireI32(taille.data());
        // A negative size is refused instead of being turned into a huge unsigned one.
        return n >= 0 && bloc(static_cast<std::size_t>(n), cible);
    };
    if (!bloc(kTailleNomBase, nom_) || !fichier(controle_)) {
        Erreur = "flux de base tronqué";
        return false;
    }
    for (int t = 0; t < kNombreTables; ++t)
        if (!fichier(tables_[static_cast<std::size_t>(t)])) {
            Erreur = "flux de base tronqué à la table " + std::to_string(t);
            return false;
        }
    if (pos != Flux.size()) {
        Erreur = "octets en trop après la dernière table";
        return false;
    }
    // These tables must hold whole records, which the record-by-record scans rely on.
    if (tables_[kTableRessources].size() % kTailleRessourceNet != 0 ||
        tables_[kTableIndisposRessources].size() % kTailleIndispoNet != 0) {
        Erreur = "table .RES ou .IRS mal formée";
        return false;
    }
    if (controle_.size() < 14) {
        Erreur = "fichier de contrôle tronqué";
        return false;
    }
    // Offset 6 holds the places per day and offset 12 the working-day bits, of which only the low
    // byte is kept.
    placesParJour_ = octets_le::LireU16(controle_.data() + 6);
    joursOuvres_ = static_cast<std::uint8_t>(octets_le::LireU16(controle_.data() + 12));
    // The midday defaults to half the day; the first place whose label is at least two characters
    // long and starts with "12" then replaces it, e.g. with 10 places and place 4 labelled
    // "12h00", mornings are places 0..3.
    midi_ = placesParJour_ / 2;
    for (std::int32_t i = 0; i < placesParJour_; ++i) {
        const std::size_t p = kPositionLibelles + static_cast<std::size_t>(i) * kTailleLibellesPlace;
        // A label lying beyond the control file ends the search and keeps the value found so far.
        if (p + 7 > controle_.size()) break;
        if (controle_[p] >= 2 && controle_[p + 1] == '1' && controle_[p + 2] == '2') {
            midi_ = i;
            break;
        }
    }
    return true;
}

// Writes each part back with its size prefix, so a stream that Lire accepted comes out byte for
// byte the same when nothing changed.
Octets TBaseFlux::Flux() const {
    Octets f = nom_;
    auto fichier = [&f](const Octets& contenu) {
        std::uint8_t taille[4];
        octets_le::EcrireI32(taille, static_cast<std::int32_t>(contenu.size()));
        f.insert(f.end(), taille, taille + 4);
        f.insert(f.end(), contenu.begin(), contenu.end());
    };
    fichier(controle_);
    for (const Octets& t : tables_)
        fichier(t);
    return f;
}

TResultatEcritureWeb MarquerIndisponibilite(TBaseFlux& Base, std::string_view Nom, std::int64_t Jour,
                                            std::int64_t DemiJour, std::int64_t Semaine, bool Indisponible) {
    // Only the morning (0) and the afternoon (2) can be marked, in weeks 1..52.
    if (Jour < 1 || Jour > 7) return Refus("jour " + std::to_string(Jour) + " hors de la semaine");
    if (DemiJour != 0 && DemiJour != 2)
        return Refus("demi-journée " + std::to_string(DemiJour) + " inconnue");
    if (Semaine < 1 || Semaine > kSemaines)
        return Refus("semaine " + std::to_string(Semaine) + " hors de l'année");
    // The teacher is found by the exact bytes of the name; 0 means no match.
    const std::uint32_t article = ArticleEnseignantNomme(Base.Table(kTableRessources), Nom);
    if (article == 0) return Refus("enseignant inconnu " + std::string(Nom));
    return ReecrireIndisponibilites(Base, article, [&](TGrilleIndispos& g) -> std::string {
        std::int32_t premiere = 0, derniere = -1;
        // A day not worked refuses the entry instead of doing nothing.
        if (!g.Places(Jour, DemiJour, premiere, derniere)) return "jour non ouvré";
        g.Marquer(premiere, derniere, static_cast<int>(Semaine), Indisponible);
        return {};
    });
}

TResultatEcritureWeb AppliquerEcritureWeb(TBaseFlux& Base, std::string_view Xml) {
    pugi::xml_document document;
    // Byte for byte: the texts stay in the code page the entry came in (CP1252, as the base holds them).
    const pugi::xml_parse_result lu =
        document.load_buffer(Xml.data(), Xml.size(), pugi::parse_default, pugi::encoding_utf8);
    if (!lu) return Refus(std::string("XML illisible : ") + lu.description());
    const pugi::xml_node racine = document.document_element();
    std::int64_t genre = -1, ident = 0;
    // Both integers are required before the kind is looked at, and the teacher must exist whatever
    // the kind of entry.
    if (!EntierFils(racine, "EcritureSurServeur", genre)) return Refus("EcritureSurServeur absent");
    if (!EntierFils(racine, "NumeroIdentRessource", ident)) return Refus("NumeroIdentRessource absent");
    const std::uint32_t article = ArticleEnseignant(Base.Table(kTableRessources), ident);
    if (article == 0) return Refus("enseignant inconnu " + std::to_string(ident));
    // The kind number and the root element name must agree; any other pairing is refused.
    if (genre == 0 && std::string_view(racine.name()) == "FonctionChangerMotDePasse")
        return ChangerMotDePasse(Base, racine, article);
    if (genre == 1 && std::string_view(racine.name()) == "SaisieIndisponibilites")
        return SaisirIndisponibilites(Base, racine, article);
    return Refus("saisie inconnue " + std::string(racine.name()));
}

}  // namespace dbpeer
