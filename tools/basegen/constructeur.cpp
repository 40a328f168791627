// The builder's core: fields, symbols, unique keys, counters, the fresh-base rows and the reference tables.
#include <charconv>
#include <cstdio>
#include <stdexcept>

#include "constructeur_interne.h"

namespace basegen {

namespace {

// Builds the manifest form of a reference: "0" when absent, otherwise tag@article number, where
// the number is rank × record size computed in 64 bits. Example: rank 3 of .CAL (131 bytes) gives
// ".CAL@393".
std::string Ref(const TRef& ref) {
    if (!ref.Existe()) return "0";
    return std::string(DeclarationsTables()[ref.table].tag) + "@" +
           std::to_string(static_cast<std::int64_t>(ref.rang) * DeclarationsTables()[ref.table].taille);
}

// Only the whole day counts, because the cast truncates the time of day. Trace for 25569: jours
// 719468, ere 4, jour_ere 135080, annee_ere 369, jour_annee 306, mp 10, so jour 1, mois 1, annee
// 369+1600+1, which gives "1970-01-01".
std::string TexteDate(double date) {
    // Back from the days since 30 December 1899 to a civil date (days since 1970-01-01, then the civil
    // algorithm).
    const long jours = static_cast<long>(date) - 25569 + 719468;
    // Floor division, so days before the era origin fall into the previous 400-year era and do not
    // round toward zero.
    const long ere = (jours >= 0 ? jours : jours - 146096) / 146097;
    const long jour_ere = jours - ere * 146097;
    const long annee_ere = (jour_ere - jour_ere / 1460 + jour_ere / 36524 - jour_ere / 146096) / 365;
    const long jour_annee = jour_ere - (365 * annee_ere + annee_ere / 4 - annee_ere / 100);
    const long mp = (5 * jour_annee + 2) / 153;
    const long jour = jour_annee - (153 * mp + 2) / 5 + 1;
    const long mois = mp < 10 ? mp + 3 : mp - 9;
    const long annee = annee_ere + ere * 400 + (mois <= 2 ? 1 : 0);
    char texte[64];
    std::snprintf(texte, sizeof texte, "%04ld-%02ld-%02ld", annee, mois, jour);
    return texte;
}

// Accepts an optional leading '-' and an optional 0x/0X prefix (hexadecimal), and the whole text
// must be consumed. Example: "-0x1F" gives -31.
bool EntierDe(const std::string& texte, std::int64_t& valeur) {
    int base = 10;
    std::size_t debut = 0;
    bool negatif = false;
    if (!texte.empty() && texte[0] == '-') {
        negatif = true;
        debut = 1;
    }
    // The prefix counts only when at least one digit follows it, so "0x" alone is read in base 10
    // and then rejected because the 'x' is left over.
    if (texte.size() > debut + 2 && texte[debut] == '0' &&
        (texte[debut + 1] == 'x' || texte[debut + 1] == 'X')) {
        base = 16;
        debut += 2;
    }
    std::int64_t v = 0;
    const char* fin = texte.data() + texte.size();
    const auto [ptr, ec] = std::from_chars(texte.data() + debut, fin, v, base);
    // Fails on a parse error, on trailing characters, or when nothing but a sign or prefix was
    // given.
    if (ec != std::errc() || ptr != fin || debut == texte.size()) return false;
    valeur = negatif ? -v : v;
    return true;
}

}  // namespace

// Week s goes to bit s%8 of byte s/8, so bit 0 of byte 0 stays unused and week 52 lands in byte 6,
// bit 4. Example: weeks 1 to 5 give byte 0 = 0x3E. If premiere > derniere the set is empty.
Semaines SemainesDe(int premiere, int derniere) {
    Semaines semaines{};
    for (int s = premiere; s <= derniere; ++s)
        semaines[s / 8] |= static_cast<std::uint8_t>(1u << (s % 8));
    return semaines;
}

// Writes weeks 1 to 52 as comma-separated runs, the reverse of TConstructeur::Domaine's syntax.
// Example: weeks 1 to 13 plus 20 give "1-13,20", and an empty set gives "". Bit 0 is never read.
std::string TexteSemaines(const Semaines& semaines) {
    std::string texte;
    int s = 1;
    while (s <= 52) {
        if (!(semaines[s / 8] >> (s % 8) & 1)) {
            ++s;
            continue;
        }
        int fin = s;
        while (fin + 1 <= 52 && (semaines[(fin + 1) / 8] >> ((fin + 1) % 8) & 1))
            ++fin;
        if (!texte.empty()) texte += ',';
        texte += std::to_string(s);
        if (fin > s) {
            texte += '-';
            texte += std::to_string(fin);
        }
        s = fin + 1;
    }
    return texte;
}

// ---------------------------------------------------------------------------------------------------------
// Fields and rows

TChamps::TChamps(const TLigneDescription& ligne) : ligne_(ligne), lus_(ligne.champs.size(), false) {}

// Returns the first field with this name and marks it read. A second field with the same name
// stays unread, so Fin reports it as unknown.
std::optional<std::string> TChamps::Lire(const std::string& nom) {
    for (std::size_t i = 0; i < ligne_.champs.size(); ++i) {
        if (ligne_.champs[i].first == nom) {
            lus_[i] = true;
            return ligne_.champs[i].second;
        }
    }
    return std::nullopt;
}

// Always throws and never returns. Callers depend on this and continue as if the check had passed.
void TChamps::Erreur(const std::string& message) const {
    throw EDescription(ligne_.numero, message);
}

// Must run only after every reader has had its turn. Any field no reader asked for aborts the row
// with the line number.
void TChamps::Fin() const {
    for (std::size_t i = 0; i < ligne_.champs.size(); ++i) {
        if (!lus_[i]) Erreur("champ inconnu « " + ligne_.champs[i].first + " » pour le type " + ligne_.type);
    }
}

// The article starts at the table's fixed record size, so every setter below writes at offsets
// within that record.
TRangee::TRangee(int table, bool manifeste)
    : table(table), article(DeclarationsTables()[table].taille), avecManifeste(manifeste) {}

void TRangee::Note(const char* nom, const std::string& valeur) {
    if (avecManifeste) manifeste.champs.emplace_back(nom, valeur);
}

void TRangee::Octet(std::size_t position, const char* nom, std::uint8_t valeur) {
    article.Octet(position, valeur);
    Note(nom, std::to_string(valeur));
}

void TRangee::Entier(std::size_t position, const char* nom, std::int32_t valeur) {
    article.Entier(position, valeur);
    Note(nom, std::to_string(valeur));
}

// The manifest shows the value as a YYYY-MM-DD date, not as the stored double.
void TRangee::Reel(std::size_t position, const char* nom, double valeur) {
    article.Reel(position, valeur);
    Note(nom, TexteDate(valeur));
}

void TRangee::Texte(std::size_t position, std::size_t largeur, const char* nom, const std::string& cp1252) {
    article.ChaineCourte(position, largeur, cp1252);
    Note(nom, DepuisCP1252(cp1252));
}

void TRangee::Domaine(std::size_t position, const char* nom, const Semaines& semaines) {
    article.Brut(position, semaines.data(), semaines.size());
    Note(nom, TexteSemaines(semaines));
}

// The stored value is the article number (rank × record size, 0 when absent), truncated to 32
// bits. The manifest gets the tag@number form.
void TRangee::Reference(std::size_t position, const char* nom, const TRef& ref) {
    std::int64_t numero = 0;
    if (ref.Existe()) numero = static_cast<std::int64_t>(ref.rang) * DeclarationsTables()[ref.table].taille;
    article.Entier(position, static_cast<std::int32_t>(numero));
    Note(nom, basegen::Ref(ref));
}

// ---------------------------------------------------------------------------------------------------------
// Builder core

TConstructeur::TConstructeur(const TOptionsConstruction& options) : options_(options) {
    // This is the default first date. A "first-date" field on the base row replaces it.
    base_.premiereDate = DateDepuis1899(2024, 9, 2);
}

// The rank is the article count plus one, so the first article is rank 1, and the symbol key is
// "type:symbol". A duplicate coming from the builder's own rows (champs null) is a logic_error;
// one coming from the description is reported on its line. The manifest is moved out, so the row
// must not be inserted again.
int TConstructeur::Inserer(TRangee& rangee, const std::string& type, const std::string& symbole,
                           const TChamps* champs) {
    TTableExemple& table = base_.tables[rangee.table];
    const int rang = static_cast<int>(table.articles.size()) + 1;
    if (!symbole.empty()) {
        const std::string cle = type + ":" + symbole;
        if (symboles_.count(cle) != 0) {
            if (champs == nullptr) throw std::logic_error("symbole interne en double : " + cle);
            champs->Erreur("le symbole " + cle + " est déjà défini");
        }
        symboles_[cle] = TRef{rangee.table, rang};
    }
    table.articles.push_back(rangee.article.octets());
    if (rangee.avecManifeste) {
        rangee.manifeste.symbole = symbole.empty() ? "-" : type + ":" + symbole;
        table.lignes.push_back(std::move(rangee.manifeste));
    }
    return rang;
}

// Keys are kept per table as "cle number" + '\x01' + value, e.g. "1\x01cours", so different keys
// of one table never collide. Callers lower-case names first and call this before Inserer, so a
// duplicate aborts before any row is added.
void TConstructeur::Unique(int table, int cle, const std::string& valeur, const TChamps* champs,
                           const std::string& quoi) {
    std::string entree = std::to_string(cle);
    entree += '\x01';
    entree += valeur;
    if (cles_[table].insert(std::move(entree)).second) return;
    const std::string message =
        std::string("doublon sur la clé unique ") + quoi + " de " + DeclarationsTables()[table].tag;
    if (champs == nullptr) throw std::logic_error(message);
    champs->Erreur(message);
}

// The same article number that TRangee::Reference stores: rank × record size, or 0 for no
// reference.
std::int32_t TConstructeur::Numero(const TRef& ref) const {
    if (!ref.Existe()) return 0;
    return static_cast<std::int32_t>(ref.rang *
                                     static_cast<std::int64_t>(DeclarationsTables()[ref.table].taille));
}

// Proposes the next identifier (counter + 1) without advancing the counter. Relever must follow a
// successful insertion, or two rows would get the same identifier.
std::int32_t TConstructeur::Compteur(int table) {
    return base_.compteurs[DeclarationsTables()[table].compteur] + 1;
}

// The comparison is unsigned, so the counter only ever rises, and a negative identifier counts as
// larger than any positive one.
void TConstructeur::Relever(int table, std::int32_t identifiant) {
    std::int32_t& compteur = base_.compteurs[DeclarationsTables()[table].compteur];
    if (static_cast<std::uint32_t>(identifiant) > static_cast<std::uint32_t>(compteur))
        compteur = identifiant;
}

// The width limit applies to the CP1252 bytes, not to UTF-8 bytes. The default is returned
// unchecked.
std::string TConstructeur::Texte(TChamps& c, const char* nom, std::size_t largeur,
                                 const std::string& defaut) {
    const std::optional<std::string> brut = c.Lire(nom);
    if (!brut) return defaut;
    std::string texte;
    if (!VersCP1252(*brut, texte))
        c.Erreur(std::string("le texte de ") + nom + " n'est pas représentable en CP1252");
    if (texte.size() > largeur) {
        c.Erreur(std::string("le texte de ") + nom + " dépasse " + std::to_string(largeur) + " caractères");
    }
    return texte;
}

// The bounds are inclusive. The default is returned without being checked against them.
std::int32_t TConstructeur::Entier(TChamps& c, const char* nom, std::int64_t min, std::int64_t max,
                                   std::int32_t defaut) {
    const std::optional<std::string> brut = c.Lire(nom);
    if (!brut) return defaut;
    std::int64_t valeur = 0;
    if (!EntierDe(*brut, valeur)) c.Erreur(std::string("la valeur de ") + nom + " n'est pas un entier");
    if (valeur < min || valeur > max) {
        c.Erreur(std::string("la valeur de ") + nom + " sort de " + std::to_string(min) + " à " +
                 std::to_string(max));
    }
    return static_cast<std::int32_t>(valeur);
}

// Reads comma-separated weeks or ranges such as "1-13,20", joined into one set. An empty value
// gives an empty set, not the default. A trailing comma is accepted, but an empty piece elsewhere
// (",5") fails to parse.
Semaines TConstructeur::Domaine(TChamps& c, const char* nom, const Semaines& defaut) {
    const std::optional<std::string> brut = c.Lire(nom);
    if (!brut) return defaut;
    Semaines semaines{};
    std::size_t debut = 0;
    while (debut < brut->size()) {
        std::size_t fin = brut->find(',', debut);
        if (fin == std::string::npos) fin = brut->size();
        const std::string plage = brut->substr(debut, fin - debut);
        const std::size_t tiret = plage.find('-');
        std::int64_t premiere = 0, derniere = 0;
        const bool ok = tiret == std::string::npos ? EntierDe(plage, premiere) && EntierDe(plage, derniere)
                                                   : EntierDe(plage.substr(0, tiret), premiere) &&
                                                         EntierDe(plage.substr(tiret + 1), derniere);
        if (!ok || premiere > derniere)
            c.Erreur(std::string("semaines mal écrites dans ") + nom + " : " + plage);
        if (premiere < 1 || derniere > 52)
            c.Erreur(std::string("semaine hors de 1 à 52 dans ") + nom + " : " + plage);
        const Semaines plageSemaines = SemainesDe(static_cast<int>(premiere), static_cast<int>(derniere));
        // Only bytes 0 to 6 are merged; weeks 1 to 52 never reach beyond byte 6.
        for (int i = 0; i < 7; ++i)
            semaines[i] |= plageSemaines[i];
        debut = fin + 1;
    }
    return semaines;
}

double TConstructeur::Date(TChamps& c, const char* nom, double defaut) {
    const std::optional<std::string> brut = c.Lire(nom);
    if (!brut) return defaut;
    int annee = 0, mois = 0, jour = 0;
    char reste = 0;
    // sscanf returns 4 when anything follows the day, so trailing text is rejected. Day 31 passes
    // here for every month.
    if (std::sscanf(brut->c_str(), "%4d-%2d-%2d%c", &annee, &mois, &jour, &reste) != 3 || annee < 1900 ||
        mois < 1 || mois > 12 || jour < 1 || jour > 31) {
        c.Erreur(std::string("date mal écrite dans ") + nom + " (AAAA-MM-JJ attendu)");
    }
    return DateDepuis1899(annee, mois, jour);
}

// Accepts "#RRGGBB" or a plain integer. Example: "#112233" gives 0x00332211. The integer may be
// written in signed or unsigned 32-bit form, so the range runs from INT32_MIN to UINT32_MAX and is
// stored bit for bit.
std::int32_t TConstructeur::Couleur(TChamps& c, const char* nom, std::int32_t defaut) {
    const std::optional<std::string> brut = c.Lire(nom);
    if (!brut) return defaut;
    if (brut->size() == 7 && (*brut)[0] == '#') {
        std::int64_t rvb = 0;
        if (!EntierDe("0x" + brut->substr(1), rvb)) c.Erreur(std::string("couleur mal écrite dans ") + nom);
        // "#RRGGBB" to the colour value 0x00BBGGRR.
        return static_cast<std::int32_t>(((rvb & 0xFF) << 16) | (rvb & 0xFF00) | ((rvb >> 16) & 0xFF));
    }
    std::int64_t valeur = 0;
    if (!EntierDe(*brut, valeur) || valeur < INT32_MIN || valeur > UINT32_MAX) {
        c.Erreur(std::string("couleur mal écrite dans ") + nom);
    }
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(valeur));
}

// The text before the first ':' must be one of the allowed types. The whole "type:symbol" is then
// looked up among the symbols recorded by Inserer, so only earlier rows can be referenced.
TRef TConstructeur::Resoudre(const TChamps& c, const std::string& reference,
                             std::initializer_list<const char*> types) {
    const std::size_t deux_points = reference.find(':');
    const std::string type = deux_points == std::string::npos ? "" : reference.substr(0, deux_points);
    bool permis = false;
    std::string attendus;
    for (const char* t : types) {
        permis = permis || type == t;
        attendus += attendus.empty() ? t : std::string(", ") + t;
    }
    if (!permis) c.Erreur("« " + reference + " » n'est pas une référence de type " + attendus);
    const auto trouve = symboles_.find(reference);
    if (trouve == symboles_.end()) c.Erreur("symbole inconnu : " + reference);
    return trouve->second;
}

// An empty value counts as absent. An absent optional reference is TRef{}, which is written as
// article number 0.
TRef TConstructeur::Ref(TChamps& c, const char* nom, std::initializer_list<const char*> types, bool requise) {
    const std::optional<std::string> brut = c.Lire(nom);
    if (!brut || brut->empty()) {
        if (requise)
            c.Erreur(std::string("la référence ") + nom + " manque : l'enregistrement serait refusé");
        return TRef{};
    }
    return Resoudre(c, *brut, types);
}

// Splits on commas without trimming, so "site:A, site:B" fails on " site:B". An absent or empty
// value gives no references.
std::vector<TRef> TConstructeur::Refs(TChamps& c, const char* nom, std::initializer_list<const char*> types) {
    std::vector<TRef> refs;
    const std::optional<std::string> brut = c.Lire(nom);
    if (!brut) return refs;
    std::size_t debut = 0;
    while (debut < brut->size()) {
        std::size_t fin = brut->find(',', debut);
        if (fin == std::string::npos) fin = brut->size();
        refs.push_back(Resoudre(c, brut->substr(debut, fin - debut), types));
        debut = fin + 1;
    }
    return refs;
}

// ---------------------------------------------------------------------------------------------------------
// The base row and the fresh base

void TConstructeur::LireBase(TChamps& c) {
    // Demarrer seeds the fresh base on the first other row using the base values (such as places
    // per hour), so those values must already be final.
    if (demarre_) c.Erreur("la ligne base doit précéder toute autre ligne");
    if (!c.ligne().symbole.empty()) base_.nom = c.ligne().symbole;
    std::string nom;
    // The name ends up as a file name: 1 to 8 CP1252 characters, with no dot and no path
    // separator.
    if (!VersCP1252(base_.nom, nom) || nom.empty() || nom.size() > 8 ||
        nom.find_first_of("./\\") != std::string::npos) {
        c.Erreur("le nom de la base doit être un nom de fichier de 1 à 8 caractères, sans extension");
    }
    base_.nom = nom;
    base_.etablissement = Texte(c, "establishment", 255, base_.etablissement);
    base_.premiereDate = Date(c, "first-date", base_.premiereDate);
    const Semaines jours = Domaine(c, "days", SemainesDe(1, 5));
    // Days are parsed as weeks 1 to 7 in byte 0. A day of 8 or more spills into byte 1 and is
    // rejected.
    if (jours[0] & 0x80 || jours[1] != 0) c.Erreur("les jours ouvrés vont de 1 (lundi) à 7 (dimanche)");
    base_.joursOuvres = jours[0];
    if (base_.joursOuvres == 0) c.Erreur("il faut au moins un jour ouvré");
    base_.placesParJour = Entier(c, "places-per-day", 1, 144, base_.placesParJour);
    base_.heuresParJour = Entier(c, "hours-per-day", 1, 24, base_.heuresParJour);
    // Places per hour must divide exactly. Example: 20 places over 10 hours gives 2 and is
    // accepted; 20 over 8 leaves a remainder, gives 0, and is rejected.
    const int parHeure =
        base_.placesParJour % base_.heuresParJour == 0 ? base_.placesParJour / base_.heuresParJour : 0;
    if (parHeure != 1 && parHeure != 2 && parHeure != 4 && parHeure != 6) {
        c.Erreur("les places par heure (places par jour ÷ heures par jour) valent 1, 2, 4 ou 6");
    }
    base_.gestionSites = static_cast<std::uint8_t>(Entier(c, "sites", 0, 2, 0));
    base_.codeUtilisateur = Texte(c, "user", 3, base_.codeUtilisateur);
}

void TConstructeur::Civilite(const std::string& symbole, const std::string& nom, const TChamps* c) {
    // As in every builder below, the uniqueness check comes before the row is made, so a duplicate
    // leaves the tables unchanged.
    Unique(tCIV, 1, MinusculesCP1252(nom), c, "du nom");
    TRangee r = Nouvelle(tCIV);
    r.Texte(0, 5, "nom", nom);
    Inserer(r, "civility", symbole, c);
}

void TConstructeur::Ponderation(std::int32_t valeur, const std::string& symbole, const TChamps* c) {
    // The value is keyed in its unsigned spelling, so a negative value and its unsigned equivalent
    // count as duplicates.
    Unique(tPON, 1, std::to_string(static_cast<std::uint32_t>(valeur)), c, "de la valeur");
    TRangee r = Nouvelle(tPON);
    r.Entier(0, "valeur", valeur);
    Inserer(r, "weighting", symbole, c);
}

void TConstructeur::Calendrier(const std::string& symbole, const std::string& nom, const TChamps* c) {
    Unique(tCAL, 1, MinusculesCP1252(nom), c, "du nom");
    TRangee r = Nouvelle(tCAL);
    r.Texte(0, 30, "nom", nom);
    // Every calendar gets the same fixed domains: the whole year, then four blocks of 13 weeks.
    r.Domaine(31, "domaine1", SemainesDe(1, 52));
    r.Domaine(38, "domaine2", SemainesDe(1, 13));
    r.Domaine(45, "domaine3", SemainesDe(14, 26));
    r.Domaine(52, "domaine4", SemainesDe(27, 39));
    r.Domaine(59, "domaine5", SemainesDe(40, 52));
    Inserer(r, "calendar", symbole, c);
}

void TConstructeur::Typologie(const std::string& symbole, const std::string& nom, std::uint8_t genre,
                              std::int32_t couleur, std::int32_t valeur, const TChamps* c) {
    Unique(tTYP, 1, MinusculesCP1252(nom), c, "du nom");
    TRangee r = Nouvelle(tTYP);
    r.Texte(0, 12, "nom", nom);
    r.Entier(16, "couleur", couleur);
    r.Entier(20, "valeur", valeur);
    r.Octet(24, "genre", genre);
    Inserer(r, "typology", symbole, c);
    // Pushed only after a successful insertion, so index rank-1 holds the genre of typology rank.
    // valeursStatuts_ and identifiantsSites_ follow the same rule.
    genresTypologies_.push_back(genre);
}

void TConstructeur::Statut(const std::string& symbole, const std::string& nom, std::int32_t a, std::int32_t b,
                           std::int32_t cc, std::int32_t d, bool defaut, const TChamps* c) {
    Unique(tSTP, 2, MinusculesCP1252(nom), c, "du nom");
    TRangee r = Nouvelle(tSTP);
    r.Texte(0, 30, "nom", nom);
    r.Entier(32, "a", a);
    r.Entier(36, "b", b);
    r.Entier(40, "c", cc);
    r.Entier(44, "d", d);
    r.Octet(48, "defaut", defaut ? 1 : 0);
    r.Entier(52, "e", 3500);
    r.Entier(56, "f", 0);
    r.Entier(60, "g", 0);
    r.Domaine(64, "semaines", SemainesDe(1, 41));
    const int rang = Inserer(r, "status", symbole, c);
    valeursStatuts_.push_back({a, b, cc, d});
    // Only Demarrer passes true, so the default status is the seeded PEG row.
    if (defaut) statutDefaut_ = rang;
}

int TConstructeur::Site(const std::string& symbole, const std::string& nom, std::int32_t couleur,
                        const TChamps* c) {
    Unique(tSIT, 3, MinusculesCP1252(nom), c, "du nom");
    // The identifier is taken before insertion and committed by Relever after it, so a rejected
    // duplicate does not consume an identifier.
    const std::int32_t identifiant = Compteur(tSIT);
    TRangee r = Nouvelle(tSIT);
    r.Entier(0, "identifiant", identifiant);
    r.Texte(4, 30, "nom", nom);
    r.Entier(36, "couleur", couleur);
    const int rang = Inserer(r, "site", symbole, c);
    Relever(tSIT, identifiant);
    identifiantsSites_.push_back(identifiant);
    return rang;
}

int TConstructeur::Matiere(const std::string& symbole, const std::string& code, const std::string& nom,
                           const std::string& nomLong, const std::string& identifiant, std::int32_t couleur,
                           std::uint8_t presence, const TChamps* c) {
    Unique(tMAT, 1, MinusculesCP1252(nom) + '\x01' + MinusculesCP1252(code), c, "(nom, code)");
    const std::int32_t externe = Compteur(tMAT);
    TRangee r = Nouvelle(tMAT);
    r.Texte(0, 16, "code", code);
    r.Texte(17, 80, "identifiant", identifiant);
    r.Texte(98, 30, "nom", nom);
    r.Texte(129, 65, "nomLong", nomLong);
    r.Entier(196, "couleur", couleur);
    r.Octet(216, "presence", presence);
    r.Texte(218, 3, "codeUtilisateur", base_.codeUtilisateur);
    r.Entier(224, "numeroExterne", externe);
    const int rang = Inserer(r, "subject", symbole, c);
    Relever(tMAT, externe);
    // Every subject is related to itself.
    RelationMatieres(rang, rang, c);
    return rang;
}

void TConstructeur::RelationMatieres(int a, int b, const TChamps* c) {
    // Two distinct subjects get two rows, one per direction, and each direction is checked for
    // uniqueness. Relating b to a after a to b therefore fails on the first row. Rows have no
    // symbol, so their manifest symbol is "-".
    for (int sens = 0; sens < (a == b ? 1 : 2); ++sens) {
        const int x = sens == 0 ? a : b;
        const int y = sens == 0 ? b : a;
        Unique(tRLM, 1, std::to_string(x) + ',' + std::to_string(y), c, "(matière 1, matière 2)");
        TRangee r = Nouvelle(tRLM);
        r.Reference(0, "matiere1", TRef{tMAT, x});
        r.Reference(4, "matiere2", TRef{tMAT, y});
        Inserer(r, "", "", c);
    }
}

// Runs once. It seeds the fresh base in a fixed order, so the seeded ranks are known constants:
// the empty civility, the first weighting, the DEFAULT calendar and the "Aucun" typology are all
// rank 1. Description rows come after and cannot reuse these names or symbols. For example, a
// typology named "Cours" is rejected as a duplicate.
void TConstructeur::Demarrer() {
    if (demarre_) return;
    demarre_ = true;
    std::string siteDefaut;
    // The default site name comes from the options, not from the description, so an invalid name
    // throws invalid_argument before any row is seeded.
    if (!VersCP1252(options_.nomSiteDefaut, siteDefaut) || siteDefaut.empty() || siteDefaut.size() > 30) {
        throw std::invalid_argument("le nom du site par défaut doit avoir de 1 à 30 caractères CP1252");
    }
    Civilite("", "", nullptr);
    static const std::int32_t ponderations[] = {36000, 0,     9000,  12000, 18000, 24000, 27000,
                                                45000, 48000, 54000, 60000, 63000, 72000};
    for (const std::int32_t valeur : ponderations)
        Ponderation(valeur, std::to_string(valeur), nullptr);
    ponderationNeutre_ = 1;
    Calendrier("DEFAUT", "", nullptr);
    calendrierDefaut_ = 1;
    // Read here, so the seeded typologies use the base row's places per day and hours per day.
    const std::int32_t parHeure = base_.PlacesParHeure();
    Typologie("Aucun", "Aucun", 0, static_cast<std::int32_t>(0xFF00000F), parHeure, nullptr);
    Typologie("Cours", "Cours", 1, static_cast<std::int32_t>(0xFF00000F), parHeure, nullptr);
    Typologie("TD", "TD", 2, static_cast<std::int32_t>(0xFF00000F), parHeure, nullptr);
    Typologie("TP", "TP", 2, static_cast<std::int32_t>(0xFF00000F), parHeure, nullptr);
    Typologie("Option", "Option", 3, static_cast<std::int32_t>(0xFF00000F), parHeure, nullptr);
    typologieAucun_ = 1;
    Statut("PEG", "PEG", 143500, 84000, 0, 18450, true, nullptr);
    Statut("PETT", "PETT", 143500, 84000, 0, 18450, false, nullptr);
    Statut("PEPTP_ELECTRICITE", "PEPTP \xE9lectricit\xE9", 143500, 88200, 0, 18450, false, nullptr);
    Statut("PEPTP_AUTRE", "PEPTP autre", 143500, 92400, 0, 18450, false, nullptr);
    Statut("FORMATEUR_EPS", "Formateur EPS", 143500, 92400, 0, 18450, false, nullptr);
    Statut("EDUCATEUR_SPORTIF", "Educateur sportif", 143500, 92400, 0, 18450, false, nullptr);
    siteDefaut_ = Site("DEFAUT", siteDefaut, static_cast<std::int32_t>(0xFF00000F), nullptr);
    matiereVide_ = Matiere("VIDE", "", "", "", "", static_cast<std::int32_t>(0xFF00000F), 1, nullptr);
    // One default resource per genre 0 to 5, stored by genre.
    for (std::uint8_t genre = 0; genre <= 5; ++genre) {
        TNouvelleRessource r;
        r.genre = genre;
        ressourcesDefaut_[genre] = Ressource(r, nullptr);
    }
}

// Calling Demarrer first makes sure the seeds exist even when the description has only a base row
// or no rows. The passes run in this order before base_ is moved out, so the builder cannot be
// used afterwards.
TBaseExemple TConstructeur::Terminer() {
    Demarrer();
    EtatsParents();
    ColorerPartitions();
    ArbrePublication();
    return std::move(base_);
}

// ---------------------------------------------------------------------------------------------------------
// Reference tables described in the text

void TConstructeur::TablesReference(TChamps& c) {
    // Handles the reference-table types; every other type goes to TablesRessources.
    const std::string& type = c.ligne().type;
    const std::string& symbole = c.ligne().symbole;
    if (type == "civility") {
        Civilite(symbole, Texte(c, "name", 5), &c);
    } else if (type == "weighting") {
        Ponderation(Entier(c, "value", 0, INT32_MAX, 36000), symbole, &c);
    } else if (type == "calendar") {
        Calendrier(symbole, Texte(c, "name", 30), &c);
    } else if (type == "holiday") {
        // The end date defaults to the start date, giving a one-day holiday. The key is the start
        // date's std::to_string text, so two holidays cannot start on the same day.
        const double debut = Date(c, "start", base_.premiereDate);
        const double fin = Date(c, "end", debut);
        if (fin < debut) c.Erreur("le jour férié finit avant de commencer");
        Unique(tJRF, 2, std::to_string(debut), &c, "de la date de début");
        TRangee r = Nouvelle(tJRF);
        r.Reel(0, "debut", debut);
        r.Reel(8, "fin", fin);
        Inserer(r, type, symbole, &c);
    } else if (type == "admission") {
        const std::string nom = Texte(c, "name", 60);
        Unique(tMAD, 2, MinusculesCP1252(nom), &c, "du nom");
        TRangee r = Nouvelle(tMAD);
        r.Texte(0, 60, "nom", nom);
        Inserer(r, type, symbole, &c);
    } else if (type == "country") {
        const std::string code = Texte(c, "code", 3);
        const std::string nom = Texte(c, "name", 30);
        // The second name defaults to the first, and each name has its own unique key.
        const std::string nom2 = Texte(c, "name2", 30, nom);
        Unique(tPAY, 3, MinusculesCP1252(nom), &c, "du nom");
        Unique(tPAY, 4, MinusculesCP1252(nom2), &c, "du second nom");
        TRangee r = Nouvelle(tPAY);
        r.Texte(0, 3, "code", code);
        r.Texte(4, 30, "nom", nom);
        r.Texte(35, 30, "nom2", nom2);
        Inserer(r, type, symbole, &c);
    } else if (type == "place") {
        const std::string nom = Texte(c, "name", 30);
        const TRef pays = Ref(c, "country", {"country"}, false);
        Unique(tLIE, 3, MinusculesCP1252(nom), &c, "du nom");
        TRangee r = Nouvelle(tLIE);
        r.Texte(0, 30, "nom", nom);
        r.Reference(32, "pays", pays);
        Inserer(r, type, symbole, &c);
    } else if (type == "family") {
        const auto genre = static_cast<std::uint8_t>(Entier(c, "kind", 0, 255, 1));
        const std::string nom = Texte(c, "name", 13);
        Unique(tFMR, 1, std::to_string(genre) + '\x01' + MinusculesCP1252(nom), &c, "(genre, nom)");
        TRangee r = Nouvelle(tFMR);
        r.Octet(0, "genre", genre);
        r.Texte(1, 13, "nom", nom);
        Inserer(r, type, symbole, &c);
        genresFamilles_.push_back(genre);
    } else if (type == "subfamily") {
        const TRef famille = Ref(c, "family", {"family"}, true);
        const std::string nom = Texte(c, "name", 13);
        // Uniqueness is per family: the same subfamily name may appear under different families.
        Unique(tSFM, 1, std::to_string(famille.rang) + '\x01' + MinusculesCP1252(nom), &c, "(famille, nom)");
        TRangee r = Nouvelle(tSFM);
        r.Reference(0, "famille", famille);
        r.Texte(4, 13, "nom", nom);
        Inserer(r, type, symbole, &c);
    } else if (type == "typology") {
        const std::string nom = Texte(c, "name", 12);
        if (nom.empty()) c.Erreur("une typologie a un nom");
        // C++ leaves the evaluation order of these arguments unspecified, so when several fields
        // are invalid, which error is reported first is not fixed.
        Typologie(symbole, nom, static_cast<std::uint8_t>(Entier(c, "kind", 0, 255, 1)),
                  Couleur(c, "colour", static_cast<std::int32_t>(0xFF00000F)),
                  Entier(c, "value", INT32_MIN, INT32_MAX, base_.PlacesParHeure()), &c);
    } else if (type == "subject") {
        const std::string code = Texte(c, "code", 16);
        const std::string nom = Texte(c, "name", 30);
        const std::string nomLong = Texte(c, "longname", 65);
        const std::string identifiant = Texte(c, "id", 80);
        const std::int32_t couleur = Couleur(c, "colour", static_cast<std::int32_t>(0xFF00000F));
        const auto presence = static_cast<std::uint8_t>(Entier(c, "presence", 0, 1, 1));
        Matiere(symbole, code, nom, nomLong, identifiant, couleur, presence, &c);
    } else if (type == "subject-relation") {
        const TRef a = Ref(c, "a", {"subject"}, true);
        const TRef b = Ref(c, "b", {"subject"}, true);
        RelationMatieres(a.rang, b.rang, &c);
    } else if (type == "curriculum" || type == "module") {
        // Curricula and modules share one layout. Each is unique on (name, code), under two keys
        // that differ only in order.
        const int table = type == "curriculum" ? tCUR : tMDL;
        const std::string nom = Texte(c, "name", 30);
        const std::string code = Texte(c, "code", 20);
        Unique(table, 1, MinusculesCP1252(nom) + '\x01' + MinusculesCP1252(code), &c, "(nom, code)");
        Unique(table, 3, MinusculesCP1252(code) + '\x01' + MinusculesCP1252(nom), &c, "(code, nom)");
        TRangee r = Nouvelle(table);
        r.Texte(0, 30, "nom", nom);
        r.Texte(31, 20, "code", code);
        Inserer(r, type, symbole, &c);
    } else if (type == "status") {
        const std::string nom = Texte(c, "name", 30);
        const std::int32_t a = Entier(c, "a", INT32_MIN, INT32_MAX, 143500);
        const std::int32_t b = Entier(c, "b", INT32_MIN, INT32_MAX, 84000);
        const std::int32_t cc = Entier(c, "c", INT32_MIN, INT32_MAX, 0);
        const std::int32_t d = Entier(c, "d", INT32_MIN, INT32_MAX, 18450);
        Statut(symbole, nom, a, b, cc, d, false, &c);
    } else if (type == "site") {
        const std::string nom = Texte(c, "name", 30);
        if (nom.empty()) c.Erreur("un site a un nom");
        Site(symbole, nom, Couleur(c, "colour", static_cast<std::int32_t>(0xFF00000F)), &c);
    } else if (type == "travel") {
        const TRef a = Ref(c, "a", {"site"}, true);
        const TRef b = Ref(c, "b", {"site"}, true);
        // The lower bound excludes INT32_MIN.
        const std::int32_t valeur = Entier(c, "value", INT32_MIN + 1, INT32_MAX, 0);
        Unique(tTSI, 3, std::to_string(a.rang) + ',' + std::to_string(b.rang), &c, "(site A, site B)");
        const std::int32_t identifiant = Compteur(tTSI);
        TRangee r = Nouvelle(tTSI);
        r.Entier(0, "identifiant", identifiant);
        // Travel rows store the sites' counter identifiers, found at rank-1 in identifiantsSites_,
        // not their article numbers.
        r.Entier(4, "siteA", identifiantsSites_[a.rang - 1]);
        r.Entier(8, "siteB", identifiantsSites_[b.rang - 1]);
        r.Entier(12, "valeur", valeur);
        Inserer(r, type, symbole, &c);
        Relever(tTSI, identifiant);
    } else if (type == "grouping") {
        const std::string nom = Texte(c, "name", 8);
        Unique(tRGC, 1, MinusculesCP1252(nom), &c, "du nom");
        TRangee r = Nouvelle(tRGC);
        r.Texte(0, 8, "nom", nom);
        Inserer(r, type, symbole, &c);
    } else {
        TablesRessources(c);
    }
}

void TConstructeur::Ajouter(const TLigneDescription& ligne) {
    TChamps champs(ligne);
    // The base row reads settings only. Any other row first triggers the seeding.
    if (ligne.type == "base") {
        LireBase(champs);
    } else {
        Demarrer();
        TablesReference(champs);
    }
    // Erreur throws, so Fin runs only on rows whose readers all succeeded, and then reports
    // leftover fields.
    champs.Fin();
}

// Feeds every description row in order, then finishes the base.
TBaseExemple ConstruireBase(const std::vector<TLigneDescription>& lignes,
                            const TOptionsConstruction& options) {
    TConstructeur constructeur(options);
    for (const TLigneDescription& ligne : lignes)
        constructeur.Ajouter(ligne);
    TBaseExemple base = constructeur.Terminer();
    if (options.relationOrpheline) {
        // The first relation again (its resource exists), for the course after the last one.
        std::vector<Octets>& relations = base.tables[tRLC].articles;
        if (relations.empty()) throw std::runtime_error("aucune relation de cours à copier en orpheline");
        Octets orpheline = relations.front();
        // The article number of the course rank one past the last existing course, so no such
        // course exists. Example: 3 courses of 102 bytes give 4 × 102 = 408.
        const auto cours = static_cast<std::uint32_t>((base.tables[tCRS].articles.size() + 1) *
                                                      DeclarationsTables()[tCRS].taille);
        // Bytes 4 to 7 of the copy get that number, least significant byte first.
        for (int i = 0; i < 4; ++i)
            orpheline[4 + i] = static_cast<std::uint8_t>(cours >> (8 * i));
        relations.push_back(std::move(orpheline));
    }
    return base;
}

}  // namespace basegen
