// Long random sequences of operations on a table, checked step by step against a plain model of the
// store: a map number -> record and, per key, a sorted set of (key values, number); the reads without a
// position (by number, and an iterator kept across the steps) and the changes by number against the same
// model, leaving the table's position as it was.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <iterator>
#include <map>
#include <memory>
#include <optional>
#include <random>
#include <set>
#include <string>
#include <vector>

#include "dataengines/xi/xi.h"
#include "platform/text/texte_locale.h"

namespace {

// Key 1: Id, unique. Key 2: Groupe, not unique. Key 3: (Rang descending, Nom), unique.
struct Article {
    // Key 1 on its own, compared by ComparerCardinal over its 4 bytes. ChangerChamp draws it from
    // 0 to domaineId - 1, so a small domain yields many duplicates and -2 or -5 refusals on key 1.
    std::uint32_t Id;
    std::int32_t Groupe;
    // Belongs to no key. A change to it alone moves the record in no order but still changes the
    // stored bytes that memcmp checks.
    std::int32_t Donnee;
    // First field of key 3, compared by ComparerOctetInverse, so a higher Rang sorts first. For
    // example, Rang 3 comes before Rang 1.
    std::uint8_t Rang;
    // A length byte followed by up to 7 characters, compared by ComparerChaineCourte with the
    // field's 8 bytes as parameter.
    unsigned char Nom[8];
    // ChangerChamp never writes these bytes, so they keep the zero that every buffer and image
    // starts with. That keeps the byte-wise comparisons of whole records exact.
    unsigned char Reserve[3];
};
// With 24 bytes there is no padding of unknown content, and the size is already even, so the store
// keeps it as the record size. Every memcmp over sizeof(Article) therefore covers exactly one
// stored record.
static_assert(sizeof(Article) == 24);

// The caller's keys are 1..3. Key 0, by number, comes on top, so the model keeps kCles + 1 orders.
constexpr int kCles = 3;

// Three-way comparison widened to long long, so an unsigned Id and a signed Groupe compare without
// wrapping.
int Signe(long long a, long long b) {
    return a < b ? -1 : (a > b ? 1 : 0);
}

// The key order written from the definitions, independently of the store's comparators.
int ComparerCle(int cle, const Article& a, const Article& b) {
    // Key 0 and any other number fall to the default 0: every record then compares equal, and
    // Ordre's tie-break leaves them in number order.
    switch (cle) {
        case 1:
            return Signe(a.Id, b.Id);
        case 2:
            return Signe(a.Groupe, b.Groupe);
        case 3: {
            if (a.Rang != b.Rang) return a.Rang > b.Rang ? -1 : 1;
            // A length byte over 7 reads as 7, the characters the 8-byte field holds after it. For
            // example, the 200 that ChangerChamp sometimes writes compares on Nom[1..7] only.
            const std::size_t la = std::min<std::size_t>(a.Nom[0], 7),
                              lb = std::min<std::size_t>(b.Nom[0], 7);
            // The text order comes from the platform's locale comparison, not from byte values.
            // That is why ChangerChamp mixes letters of both cases with a non-ASCII byte.
            return plateforme::ComparerTexteLocale(reinterpret_cast<const char*>(a.Nom + 1), la,
                                                   reinterpret_cast<const char*>(b.Nom + 1), lb);
        }
        default:
            return 0;
    }
}

// The order of key cle on its first nb fields only (key 3 on Rang alone for nb 1).
int ComparerDebutCle(int cle, int nb, const Article& a, const Article& b) {
    // Only key 3 has two fields. Every other case, including key 3 with nb 2, is the whole key.
    if (cle == 3 && nb == 1) return a.Rang != b.Rang ? (a.Rang > b.Rang ? -1 : 1) : 0;
    return ComparerCle(cle, a, b);
}

// Plain model of the store, working by brute force: records in a map and, per key, a set of
// numbers sorted by Ordre. Its comparators keep a pointer to this object, so a Modele must stay
// where it was built. This is why the fixture holds it in a unique_ptr.
class Modele {
  public:
    explicit Modele(std::int64_t maximum) : maximum_(maximum) {
        for (int k = 0; k <= kCles; ++k)
            ordres_.emplace_back(Ordre{this, k});
        // Zero-filled, as the table's buffer is at creation, so the first byte-wise comparison
        // already agrees.
        std::memset(&Tampon, 0, sizeof Tampon);
    }

    // Mirrors the table's buffer byte for byte, as Verifier checks after every call.
    Article Tampon;
    std::uint32_t Courant = 0;
    // -1 means no current key, as CleCourante in detail::InfosTableXi.
    int CleCourante = -1;
    // Rank kept on CleCourante. It is not recomputed after a deletion, so a move goes on from it
    // as the store's does.
    std::uint32_t RangCourant = 0;
    // Status and duplicated key that XiStatut and XiCleViolee are expected to hold.
    std::int32_t Statut = 0;
    std::int32_t Violee = 0;
    std::vector<std::uint32_t> Pile;

    std::uint32_t Nombre() const { return static_cast<std::uint32_t>(articles_.size()); }
    const std::map<std::uint32_t, Article>& Articles() const { return articles_; }
    // Builds a fresh vector of the key's numbers in order, so rank r is at index r - 1.
    std::vector<std::uint32_t> Suite(int cle) const { return {ordres_[cle].begin(), ordres_[cle].end()}; }

    // Loads record n into the model's buffer or, when n is not live (0 included), zero-fills it
    // with status 0. The caller sets CleCourante first, because the status depends on it.
    bool Charger(std::uint32_t n) {
        const auto it = articles_.find(n);
        if (it == articles_.end()) {
            Courant = 0;
            std::memset(&Tampon, 0, sizeof Tampon);
            Statut = 0;
            return false;
        }
        // Compares against the buffer before overwriting it: status 1 when the key fields equal
        // the previous content, 2 otherwise. It is always 1 when there is no current key.
        Statut = CleCourante < 0 || ComparerCle(CleCourante, it->second, Tampon) == 0 ? 1 : 2;
        Courant = n;
        Tampon = it->second;
        return true;
    }
    bool LireNumero(std::uint32_t n) {
        CleCourante = -1;
        return Charger(n);
    }
    // The key becomes current even when the rank misses. A rank outside 1..count leaves rank 0 and
    // no record, through Charger(0), since number 0 is never live.
    bool LireRang(int cle, std::uint32_t rang) {
        CleCourante = cle;
        if (rang < 1 || rang > Nombre()) {
            RangCourant = 0;
            return Charger(0);
        }
        RangCourant = rang;
        return Charger(*std::next(ordres_[cle].begin(), rang - 1));
    }
    // n must be live: find compares n's stored record through Ordre, which uses at() and would
    // throw for a missing number.
    std::uint32_t RangDe(int cle, std::uint32_t n) const {
        return static_cast<std::uint32_t>(std::distance(ordres_[cle].begin(), ordres_[cle].find(n))) + 1;
    }
    // On the current key, this answers the kept rank. On another key, it recomputes the rank from
    // the current number and makes that key current, as XiRangCourant does.
    std::uint32_t Rang(int cle) {
        if (cle == CleCourante) return RangCourant;
        CleCourante = cle;
        RangCourant = Courant == 0 ? 0 : RangDe(cle, Courant);
        return RangCourant;
    }
    // From rank 0 this reads rank 1. From the last rank it reads count + 1, which gives no record.
    bool Suivant(int cle) { return LireRang(cle, Rang(cle) + 1); }
    bool Precedent(int cle) {
        const std::uint32_t r = Rang(cle);
        // From no rank this reads the last record. From rank 1 it asks for rank 0, which gives no
        // record.
        return r > 0 ? LireRang(cle, r - 1) : LireRang(cle, Nombre());
    }
    // Lower bound by counting the records strictly below the buffer. For example, Ids 2, 5 and 9
    // with buffer Id 5 count 1 and answer rank 2, while Id 10 answers 4 (count + 1) with no
    // record.
    std::uint32_t Chercher(int cle) {
        if (cle == 0) {
            LireRang(0, 0);
            return 0;
        }
        std::uint32_t avant = 0;
        for (const auto& [n, a] : articles_)
            avant += ComparerCle(cle, a, Tampon) < 0;
        LireRang(cle, avant + 1);
        return avant + 1;
    }
    int Doublon(std::uint32_t n) const { return Doublon(n, Tampon); }
    // Checks the unique keys 1 then 3, skipping record n itself, and answers the first one
    // duplicated. When both keys are duplicated, key 1 is named.
    int Doublon(std::uint32_t n, const Article& image) const {
        for (int cle : {1, 3})
            for (const auto& [m, a] : articles_)
                if (m != n && ComparerCle(cle, a, image) == 0) return cle;
        return 0;
    }
    // The changes by number: the same stored records and orders as their positioned forms; the current
    // number, buffer, current key and rank stay, but a deleted current record leaves number 0.
    std::uint32_t AjouterArticle(const Article& image) {
        // Runs the positioned add on the caller's image, then puts back buffer, number and key.
        // Statut and Violee keep what Ajouter set.
        const Article tampon = Tampon;
        const std::uint32_t courant = Courant;
        const int cleCourante = CleCourante;
        Tampon = image;
        const bool ajoute = Ajouter();
        const std::uint32_t n = ajoute ? Courant : 0;
        Tampon = tampon;
        Courant = courant;
        CleCourante = cleCourante;
        return n;
    }
    bool ModifierArticle(std::uint32_t n, const Article& image) {
        // Liveness is checked before duplicates, so a dead number answers -4 whatever the image
        // holds.
        if (articles_.count(n) == 0) {
            Statut = -4;
            return false;
        }
        Violee = Doublon(n, image);
        if (Violee != 0) {
            Statut = -5;
            return false;
        }
        // The number leaves every order before the record changes and returns after. The sets
        // locate a number by comparing its stored record, so an in-place change would leave them
        // unable to find it.
        for (auto& o : ordres_)
            o.erase(n);
        articles_[n] = image;
        for (auto& o : ordres_)
            o.insert(n);
        Statut = 0;
        return true;
    }
    bool SupprimerArticle(std::uint32_t n) {
        if (articles_.count(n) == 0) {
            Statut = -3;
            return false;
        }
        // The orders are erased before the map entry, because Ordre still reads the record while
        // erasing.
        for (auto& o : ordres_)
            o.erase(n);
        articles_.erase(n);
        // A deleted current record leaves number 0, but the model's buffer keeps what it showed,
        // as XiSupprimerArticle does.
        if (Courant == n) Courant = 0;
        Statut = 0;
        return true;
    }
    bool Ajouter() {
        // The smallest free number, or count + 1 when none is free.
        std::uint32_t n = 1;
        while (articles_.count(n) != 0)
            ++n;
        // A full table answers -1 before any key is checked, so Violee keeps its earlier value. A
        // maximum_ of -1 never matches the count.
        if (maximum_ >= 0 && Nombre() == maximum_) {
            Statut = -1;
            return false;
        }
        Violee = Doublon(n);
        if (Violee != 0) {
            Statut = -2;
            return false;
        }
        // The record goes into the map before the orders, since their comparator reads it from
        // there.
        articles_[n] = Tampon;
        for (auto& o : ordres_)
            o.insert(n);
        Courant = n;
        // After an add there is no current key, so the next move on any key recomputes its rank
        // from the new number.
        CleCourante = -1;
        Statut = 1;
        return true;
    }
    bool Supprimer() {
        if (Courant == 0) {
            Statut = -3;
            return false;
        }
        // The current key and rank are kept, so Suivant next reads rank r + 1 of the shortened
        // key.
        for (auto& o : ordres_)
            o.erase(Courant);
        articles_.erase(Courant);
        Courant = 0;
        std::memset(&Tampon, 0, sizeof Tampon);
        Statut = 0;
        return true;
    }
    bool Modifier() {
        if (Courant == 0) {
            Statut = -4;
            return false;
        }
        // Duplicates are sought among the other records only, so rewriting a record with its own
        // unique values is accepted.
        Violee = Doublon(Courant);
        if (Violee != 0) {
            Statut = -5;
            return false;
        }
        for (auto& o : ordres_)
            o.erase(Courant);
        articles_[Courant] = Tampon;
        for (auto& o : ordres_)
            o.insert(Courant);
        CleCourante = -1;
        Statut = 0;
        return true;
    }
    // The records of key cle whose first nb fields are below the image (Apres: not above it).
    std::uint32_t Devant(int cle, int nb, const Article& image, bool apres) const {
        std::uint32_t compte = 0;
        for (const auto& [n, a] : articles_) {
            const int c = ComparerDebutCle(cle, nb, a, image);
            compte += c < 0 || (apres && c == 0);
        }
        return compte;
    }
    // Pushes 0 too when no record is current, as XiSauverPointeur does.
    void Sauver() { Pile.push_back(Courant); }
    bool Restaurer() {
        // An empty stack changes nothing, the status included.
        if (Pile.empty()) return false;
        const std::uint32_t n = Pile.back();
        Pile.pop_back();
        return LireNumero(n);
    }

  private:
    // Strict order on key values, then ascending number among equal keys, as the store orders
    // every key.
    struct Ordre {
        const Modele* modele;
        int cle;
        bool operator()(std::uint32_t x, std::uint32_t y) const {
            const int c = ComparerCle(cle, modele->articles_.at(x), modele->articles_.at(y));
            return c < 0 || (c == 0 && x < y);
        }
    };

    std::int64_t maximum_;
    std::map<std::uint32_t, Article> articles_;
    std::vector<std::set<std::uint32_t, Ordre>> ordres_;
};

// A position of its own on one key: the rank and the number read there, as TIterateurXi keeps them.
struct ModeleIterateur {
    const Modele* modele;
    int cle;
    std::uint32_t rang = 0;
    std::uint32_t numero = 0;

    // Clears the position first, so a rank outside 1..count leaves rank 0 and number 0 and answers
    // false.
    bool Aller(std::uint32_t r) {
        rang = 0;
        numero = 0;
        if (r < 1 || r > modele->Nombre()) return false;
        rang = r;
        numero = modele->Suite(cle)[r - 1];
        return true;
    }
    bool Suivant() { return Aller(rang + 1); }
    // From no record this goes to the last record. From rank 1 it goes to rank 0, which gives no
    // record.
    bool Precedent() { return rang == 0 ? Aller(modele->Nombre()) : Aller(rang - 1); }
};

struct ScenarioReference {
    // Seeds hasard_, so each scenario replays the same sequence.
    std::uint32_t graine;
    // 0 or -1 means unlimited, as in XiCreerTable. Any other value caps the count.
    std::int32_t maximum;
    int operations;
    std::uint32_t domaineId;         // fewer values: more duplicates
    std::uint32_t capaciteBloc = 0;  // the keys' blocks: 0 the store's own size
};

class XiReference : public ::testing::TestWithParam<ScenarioReference> {
  protected:
    // The key fields are given as addresses inside the table's buffer, and all keys are described
    // before any record exists. The block size is fixed afterwards, still on an empty table.
    void SetUp() override {
        const ScenarioReference s = GetParam();
        hasard_.seed(s.graine);
        XiCleViolee = 0;  // per thread: not what an earlier sequence left
        XiCreerTable(t_, s.maximum, sizeof(Article), kCles);
        ASSERT_NE(t_, nullptr);
        XiDefinirCle(t_, 1, 1, true);
        XiDefinirChampCle(t_, 1, 1, &t_->Id, 4, ComparerCardinal);
        XiDefinirCle(t_, 2, 1, false);
        XiDefinirChampCle(t_, 2, 1, &t_->Groupe, 4, ComparerEntier);
        XiDefinirCle(t_, 3, 2, true);
        // One byte in descending order, matching the model's reversed Rang comparison.
        XiDefinirChampCle(t_, 3, 1, &t_->Rang, 1, ComparerOctetInverse);
        // The field's 8 bytes as parameter, which bounds the corrupt length bytes by the field, as
        // the model's clamp to 7 assumes.
        XiDefinirChampCle(t_, 3, 2, &t_->Nom, sizeof t_->Nom, ComparerChaineCourte);
        if (s.capaciteBloc != 0) detail::XiFixerCapaciteBloc(t_, s.capaciteBloc);
    }
    void TearDown() override { XiDetruireTable(t_); }

    std::uint32_t Au(std::uint32_t n) {
        // A uniform draw in 0..n - 1, so n must be at least 1. Every call passes a positive bound.
        return std::uniform_int_distribution<std::uint32_t>(0, n - 1)(hasard_);
    }

    void ChangerChamp(Article& a, int champ) {
        static const char* const kLettres[] = {"a", "A", "b", "\xE9", "E", "e", "c", "C"};
        switch (champ) {
            case 0:
                // Ids from 0 to domaineId - 1.
                a.Id = Au(GetParam().domaineId);
                break;
            case 1:
                // Groupe ranges over -3..3, so the traversal's Groupe >= 0 filter takes four
                // values out of seven.
                a.Groupe = static_cast<std::int32_t>(Au(7)) - 3;
                break;
            case 2:
                // Only four values of Rang, so key 3 often meets duplicates on Rang and on the
                // whole key.
                a.Rang = static_cast<std::uint8_t>(Au(4));
                break;
            case 3: {
                std::string nom = kLettres[Au(8)];
                if (Au(4) != 0) nom += static_cast<char>('0' + Au(10));
                // The field is cleared first, so the bytes after the one- or two-character text
                // are zero in the table and in the model alike.
                std::memset(a.Nom, 0, sizeof a.Nom);
                a.Nom[0] = static_cast<unsigned char>(nom.size());
                std::memcpy(a.Nom + 1, nom.data(), nom.size());
                // The corrupt length byte shows up about once in twenty names.
                if (Au(20) == 0) a.Nom[0] = 200;  // a corrupt length byte: clamped to the field
                break;
            }
            default:
                a.Donnee = static_cast<std::int32_t>(Au(1000));
        }
    }

    // The same change to the table's buffer and to the model's.
    void Editer(int champ) {
        ChangerChamp(modele_->Tampon, champ);
        // Copies the model's whole buffer, so the table's buffer becomes byte-equal to it, unused
        // bytes included.
        std::memcpy(t_, &modele_->Tampon, sizeof(Article));
    }
    void Nouveau() {
        // Every field is set, so a new record is drawn independently of the current one.
        for (int champ = 0; champ < 5; ++champ)
            Editer(champ);
    }

    void Verifier(const char* quoi, bool obtenu, bool attendu) {
        // ASSERT leaves only this routine. Callers that must stop wrap it in
        // ASSERT_NO_FATAL_FAILURE.
        ASSERT_EQ(obtenu, attendu) << quoi << " at step " << etape_;
        ASSERT_EQ(XiStatut, modele_->Statut) << quoi << " at step " << etape_;
        ASSERT_EQ(XiNumeroCourant(t_), modele_->Courant) << quoi << " at step " << etape_;
        ASSERT_EQ(XiNombreArticles(t_), modele_->Nombre()) << quoi << " at step " << etape_;
        ASSERT_EQ(0, std::memcmp(t_, &modele_->Tampon, sizeof(Article))) << quoi << " at step " << etape_;
    }

    // Every key's order and every stored record, read from a copy so the table's state is untouched.
    void VerifierTout() {
        Article* copie = nullptr;
        XiDupliquerTable(t_, copie);
        ASSERT_NE(copie, nullptr);
        for (int cle = 0; cle <= kCles; ++cle) {
            std::vector<std::uint32_t> lus;
            // The loop stops at the first rank with no record, count + 1, so it reads the whole
            // key.
            for (std::uint32_t r = 1; XiLireRang(copie, cle, r); ++r)
                lus.push_back(XiNumeroCourant(copie));
            ASSERT_EQ(lus, modele_->Suite(cle)) << "key " << cle << " at step " << etape_;
        }
        for (const auto& [n, a] : modele_->Articles()) {
            ASSERT_TRUE(XiLireNumero(copie, n));
            ASSERT_EQ(0, std::memcmp(copie, &a, sizeof a)) << "record " << n << " at step " << etape_;
        }
        XiDetruireTable(copie);
        modele_->Statut = XiStatut;  // the copy's status
    }

    // The table's whole visible state, for the reads that must leave it as it was.
    struct Etat {
        std::int32_t statut;
        std::uint32_t courant;
        std::int32_t cleCourante;
        std::uint32_t rangCourant;
        std::uint32_t positionsSauvees;
        Article tampon;
    };
    Etat Releve() {
        const detail::InfosTableXi infos = detail::XiInfos(t_);
        // The rank stays 0 when there is no current key. Asking XiRangCourant on any key would
        // make it current and change the state being surveyed.
        Etat e{XiStatut, XiNumeroCourant(t_), infos.CleCourante, 0, infos.PositionsSauvees, *t_};
        // On the current key itself, XiRangCourant only answers the rank kept.
        if (infos.CleCourante >= 0) e.rangCourant = XiRangCourant(t_, infos.CleCourante);
        // Puts back the status read first, so the survey itself cannot change what is compared.
        XiStatut = e.statut;
        return e;
    }
    void VerifierIntact(const Etat& avant, const char* quoi) {
        const Etat apres = Releve();
        ASSERT_EQ(apres.statut, avant.statut) << quoi << " at step " << etape_;
        ASSERT_EQ(apres.courant, avant.courant) << quoi << " at step " << etape_;
        ASSERT_EQ(apres.cleCourante, avant.cleCourante) << quoi << " at step " << etape_;
        ASSERT_EQ(apres.rangCourant, avant.rangCourant) << quoi << " at step " << etape_;
        ASSERT_EQ(apres.positionsSauvees, avant.positionsSauvees) << quoi << " at step " << etape_;
        ASSERT_EQ(0, std::memcmp(&apres.tampon, &avant.tampon, sizeof(Article)))
            << quoi << " at step " << etape_;
        // Also compares the count and the buffer with the model.
        ASSERT_NO_FATAL_FAILURE(Verifier(quoi, true, true));
    }

    // The iterator and its model agree on the rank, the number and the record seen.
    void VerifierIterateur(const char* quoi, bool obtenu, bool attendu) {
        ASSERT_EQ(obtenu, attendu) << quoi << " at step " << etape_;
        ASSERT_EQ(iterateur_->Rang(), modeleIterateur_->rang) << quoi << " at step " << etape_;
        ASSERT_EQ(iterateur_->Numero(), modeleIterateur_->numero) << quoi << " at step " << etape_;
        const auto& articles = modele_->Articles();
        const auto it = articles.find(modeleIterateur_->numero);
        const void* vu = iterateur_->Article();
        // With no rank, or with the model's number no longer live, the iterator must show no
        // record.
        if (modeleIterateur_->rang == 0 || it == articles.end()) {
            ASSERT_EQ(vu, nullptr) << quoi << " at step " << etape_;
            return;
        }
        ASSERT_NE(vu, nullptr) << quoi << " at step " << etape_;
        ASSERT_EQ(0, std::memcmp(vu, &it->second, sizeof(Article))) << quoi << " at step " << etape_;
        Article copie;
        // The copy must match the view and the model.
        ASSERT_TRUE(iterateur_->Copier(&copie));
        ASSERT_EQ(0, std::memcmp(&copie, &it->second, sizeof(Article))) << quoi << " at step " << etape_;
    }

    // One move of the iterator, or one read by number, checked against the models; the table's state
    // stays as it was. The iterator lives across the other steps, changes of the table included.
    void PasSansPosition(int cle) {
        Modele& m = *modele_;
        // One step in about thirty starts a fresh iterator on this step's key. Otherwise the old
        // one is kept, with its own key, across adds, changes and deletions.
        if (!iterateur_ || Au(30) == 0) {
            iterateur_.emplace(t_, cle);
            modeleIterateur_ = ModeleIterateur{modele_.get(), cle};
        }
        const int c = modeleIterateur_->cle;
        const Etat avant = Releve();
        switch (Au(9)) {
            case 0: {
                if (Au(3) == 0) XiPreparerLecture(t_);  // changes nothing that can be seen
                // Numbers from 0 to count + 7 cover number 0, live records, freed numbers and
                // numbers past the highest.
                const std::uint32_t n = Au(m.Nombre() + 8);
                const auto it = m.Articles().find(n);
                const void* vu = XiVoirArticle(t_, n);
                Article copie{};
                const bool copie_lue = XiCopierArticle(t_, n, &copie);
                ASSERT_EQ(copie_lue, it != m.Articles().end()) << "copy read at step " << etape_;
                ASSERT_EQ(vu != nullptr, copie_lue) << "view read at step " << etape_;
                if (copie_lue) {
                    ASSERT_EQ(0, std::memcmp(vu, &it->second, sizeof(Article)));
                    ASSERT_EQ(0, std::memcmp(&copie, &it->second, sizeof(Article)));
                }
                break;
            }
            case 1:
                VerifierIterateur("iterator first", iterateur_->Premier(), modeleIterateur_->Aller(1));
                break;
            case 2:
                VerifierIterateur("iterator last", iterateur_->Dernier(),
                                  modeleIterateur_->Aller(m.Nombre()));
                break;
            case 3:
            case 4:
                VerifierIterateur("iterator next", iterateur_->Suivant(), modeleIterateur_->Suivant());
                break;
            case 5:
                VerifierIterateur("iterator previous", iterateur_->Precedent(),
                                  modeleIterateur_->Precedent());
                break;
            case 6: {
                // Ranks from 0 to count + 2 include both misses.
                const std::uint32_t r = Au(m.Nombre() + 3);
                VerifierIterateur("iterator rank", iterateur_->LireRang(r), modeleIterateur_->Aller(r));
                break;
            }
            case 7: {
                // A search from an image of the caller's: the table's buffer plays no part.
                Article image = m.Tampon;
                // Changes Id, Groupe, Rang and Nom of the image only, so the table's buffer plays
                // no part in the search.
                for (int champ = 0; champ < 4; ++champ)
                    ChangerChamp(image, champ);
                const std::uint32_t r = iterateur_->ChercherParCle(&image);
                std::uint32_t attendu = 0;
                // A key without fields, key 0, answers 0 and leaves the iterator on no record.
                if (c == 0) {
                    modeleIterateur_->Aller(0);
                } else {
                    // Lower bound over the whole key, since ComparerDebutCle with 2 fields is the
                    // full order. A result of count + 1 leaves the iterator on no record, as Aller
                    // fails there.
                    attendu = m.Devant(c, 2, image, false) + 1;
                    modeleIterateur_->Aller(attendu);
                }
                ASSERT_EQ(r, attendu) << "iterator search at step " << etape_;
                VerifierIterateur("iterator search", iterateur_->Valide(), modeleIterateur_->rang != 0);
                break;
            }
            default: {
                Article image = m.Tampon;
                for (int champ = 0; champ < 4; ++champ)
                    ChangerChamp(image, champ);
                // Often an image equal to a stored record on its first fields.
                if (m.Nombre() > 0 && Au(2) == 0) {
                    // Copies a stored record and raises its Id by 0 or 1, so Groupe, Rang and Nom
                    // match at least that record.
                    image = std::next(m.Articles().begin(), Au(m.Nombre()))->second;
                    image.Id += Au(2);
                }
                // Key 3 is tried on Rang alone or on both fields. The other keys take one field,
                // which key 0, having none, answers with an empty range.
                const int nb = c == 3 ? 1 + static_cast<int>(Au(2)) : 1;
                const TIterateurXi::Intervalle r = iterateur_->IntervalleEgal(&image, nb);
                TIterateurXi::Intervalle attendu{};
                // Key 0 expects the empty range {0, 0}.
                if (c >= 1) attendu = {m.Devant(c, nb, image, false) + 1, m.Devant(c, nb, image, true) + 1};
                ASSERT_EQ(r.Debut, attendu.Debut) << "equal range at step " << etape_;
                ASSERT_EQ(r.Fin, attendu.Fin) << "equal range at step " << etape_;
                // The iterator stands on Debut, or on no record when the range is empty.
                modeleIterateur_->Aller(attendu.Debut < attendu.Fin ? attendu.Debut : 0);
                VerifierIterateur("equal range", iterateur_->Valide(), attendu.Debut < attendu.Fin);
                // The range read through: every record equal on the first fields, in key order.
                std::vector<std::uint32_t> lus;
                // Fin - Debut moves read the range. Afterwards the iterator stands on Fin, or on
                // no record when Fin is count + 1, which Aller(Fin) mirrors.
                for (std::uint32_t i = r.Debut; i < r.Fin; ++i, iterateur_->Suivant())
                    lus.push_back(iterateur_->Numero());
                const std::vector<std::uint32_t> suite = m.Suite(c);
                // On key 0 the range is empty and nothing was read.
                if (c >= 1)
                    ASSERT_EQ(lus, std::vector<std::uint32_t>(suite.begin() + attendu.Debut - 1,
                                                              suite.begin() + attendu.Fin - 1));
                if (attendu.Debut < attendu.Fin) modeleIterateur_->Aller(attendu.Fin);
                VerifierIterateur("after the equal range", iterateur_->Valide(), modeleIterateur_->rang != 0);
                break;
            }
        }
        ASSERT_NO_FATAL_FAILURE(VerifierIntact(avant, "read without a position"));
    }

    // One change by number, from an image of its own or on a number (often the current one), checked
    // against the model: the answer, the status, the records, and the table's position as it was.
    void PasParNumero() {
        Modele& m = *modele_;
        const Etat avant = Releve();
        // One time in three the current number, possibly 0. Otherwise any number from 0 to count +
        // 7.
        const std::uint32_t n = Au(3) == 0 ? m.Courant : Au(m.Nombre() + 8);
        Article image{};
        // A live record's copy three times in four. Otherwise a zero image.
        if (const auto it = m.Articles().find(n); it != m.Articles().end() && Au(4) != 0) image = it->second;
        for (int champ = 0; champ < 5; ++champ)
            if (image.Id == 0 || Au(3) == 0) ChangerChamp(image, champ);
        const char* quoi = "change by number";
        switch (Au(3)) {
            case 0: {
                quoi = "add by number";
                const std::uint32_t numero = XiAjouterArticle(t_, &image);
                // The model answers 0 for a refused add, as the store does.
                ASSERT_EQ(numero, m.AjouterArticle(image)) << quoi << " at step " << etape_;
                // The add succeeded exactly when the model's status is 1.
                ASSERT_NO_FATAL_FAILURE(Verifier(quoi, numero != 0, m.Statut == 1));
                if (m.Statut != -1) ASSERT_EQ(XiCleViolee, m.Violee);  // a full table checks no key
                break;
            }
            case 1:
                quoi = "modify by number";
                ASSERT_NO_FATAL_FAILURE(
                    Verifier(quoi, XiModifierArticle(t_, n, &image), m.ModifierArticle(n, image)));
                ASSERT_EQ(XiCleViolee, m.Violee);
                break;
            default:
                quoi = "delete by number";
                ASSERT_NO_FATAL_FAILURE(Verifier(quoi, XiSupprimerArticle(t_, n), m.SupprimerArticle(n)));
                break;
        }
        const Etat apres = Releve();
        // A change by number keeps the current key, the rank, the stack depth and the buffer
        // bytes.
        ASSERT_EQ(apres.cleCourante, avant.cleCourante) << quoi << " at step " << etape_;
        ASSERT_EQ(apres.rangCourant, avant.rangCourant) << quoi << " at step " << etape_;
        ASSERT_EQ(apres.positionsSauvees, avant.positionsSauvees) << quoi << " at step " << etape_;
        ASSERT_EQ(0, std::memcmp(&apres.tampon, &avant.tampon, sizeof(Article)))
            << quoi << " at step " << etape_;
        if (apres.courant != avant.courant)
            ASSERT_EQ(apres.courant, 0u) << quoi << " at step " << etape_;  // the current record deleted
    }

    void Pas() {
        Modele& m = *modele_;
        // A key from 0 to 3 for this step's positioned calls, not always the current key.
        const int cle = static_cast<int>(Au(kCles + 1));
        // Out of 25 draws, three single adds, one burst, two deletions, two modifications, two
        // reads without a position, two changes by number, and three edits never written back.
        switch (Au(25)) {
            case 0:
            case 1:
            case 2:
                Nouveau();
                Verifier("add", XiAjouter(t_), m.Ajouter());
                ASSERT_EQ(XiCleViolee, m.Violee);
                break;
            case 3:  // a burst of insertions
                for (int i = 0; i < 40; ++i) {
                    Nouveau();
                    Verifier("burst add", XiAjouter(t_), m.Ajouter());
                }
                break;
            case 4:
                // The buffer still shows the current record, or zeros after a miss, so this add
                // often repeats a stored Id and is refused with -2 on key 1.
                Verifier("add unchanged buffer", XiAjouter(t_), m.Ajouter());
                ASSERT_EQ(XiCleViolee, m.Violee);
                break;
            case 5:
            case 6:
                // Without a current record the answer is -3.
                Verifier("delete", XiSupprimer(t_), m.Supprimer());
                break;
            case 7:
            case 8:
                // A single field changed, often Donnee, so modifications that leave every order
                // unchanged also happen.
                Editer(static_cast<int>(Au(5)));
                Verifier("modify", XiModifier(t_), m.Modifier());
                ASSERT_EQ(XiCleViolee, m.Violee);
                break;
            case 9: {
                const std::uint32_t n = Au(m.Nombre() + 8);
                Verifier("read number", XiLireNumero(t_, n), m.LireNumero(n));
                break;
            }
            case 10: {
                const std::uint32_t r = Au(m.Nombre() + 3);
                Verifier("read rank", XiLireRang(t_, cle, r), m.LireRang(cle, r));
                break;
            }
            case 11:
                // On a key other than the current one, the rank comes from the current number,
                // through Rang.
                Verifier("next", XiSuivant(t_, cle), m.Suivant(cle));
                break;
            case 12:
                Verifier("previous", XiPrecedent(t_, cle), m.Precedent(cle));
                break;
            case 13:
                if (Au(2) == 0)
                    Verifier("first", XiPremier(t_, cle), m.LireRang(cle, 1));
                else
                    Verifier("last", XiDernier(t_, cle), m.LireRang(cle, m.Nombre()));
                break;
            case 14: {
                // Only the searched key's fields change. Key 3 changes Rang or Nom. Key 0 changes
                // nothing and the search answers 0.
                if (cle == 1) Editer(0);
                if (cle == 2) Editer(1);
                if (cle == 3) Editer(static_cast<int>(2 + Au(2)));
                const std::uint32_t r = XiChercherParCle(t_, cle);
                const std::uint32_t attendu = m.Chercher(cle);
                ASSERT_EQ(r, attendu) << "search at step " << etape_;
                // A positive status means the search found a record. It is 1 when that record's
                // key fields equal the buffer's.
                Verifier("search", XiStatut > 0, m.Statut > 0);
                break;
            }
            case 15: {
                const std::int32_t avant = XiStatut;
                ASSERT_EQ(XiRangCourant(t_, cle), m.Rang(cle)) << "current rank at step " << etape_;
                ASSERT_EQ(XiStatut, avant);
                break;
            }
            case 16:
                if (Au(2) == 0) {
                    // The number saved may be 0.
                    XiSauverPointeur(t_);
                    m.Sauver();
                } else {
                    // An empty stack changes nothing, the status included.
                    Verifier("restore", XiRestaurerPointeur(t_), m.Restaurer());
                }
                break;
            case 17: {  // counting traversal of the records of groups >= 0
                const bool sauver = Au(2) == 0;
                std::int32_t compte = 0;
                auto filtre = [](void* tampon) { return static_cast<Article*>(tampon)->Groupe >= 0; };
                // The filter reads Groupe from the table's buffer, passed as DonneeFiltre, where
                // the traversal presents each record. The traversal must run to the end and answer
                // false.
                ASSERT_FALSE(XiParcourir(t_, cle, CompterParcours, &compte, filtre, t_, sauver));
                // The same steps on the model.
                if (sauver) m.Sauver();
                std::vector<std::uint32_t> pris;
                // The model repeats the store's two passes: a positioned walk of the key that
                // collects the accepted numbers, then a read by number of each. Its current
                // record, key and status therefore end where the traversal leaves the table.
                for (m.LireRang(cle, 1); m.Statut > 0; m.Suivant(cle))
                    if (m.Tampon.Groupe >= 0) pris.push_back(m.Courant);
                for (std::uint32_t n : pris)
                    m.LireNumero(n);
                if (sauver) m.Restaurer();
                // The count must equal the number of records the model's walk accepted.
                ASSERT_EQ(compte, static_cast<std::int32_t>(pris.size())) << "traversal at step " << etape_;
                Verifier("traversal", XiStatut > 0, m.Statut > 0);
                break;
            }
            case 18:
            case 19:
                ASSERT_NO_FATAL_FAILURE(PasSansPosition(cle));
                break;
            case 20:
            case 21:
                ASSERT_NO_FATAL_FAILURE(PasParNumero());
                break;
            default:
                Editer(static_cast<int>(Au(5)));  // an edit never written back
                break;
        }
    }

    std::mt19937 hasard_;
    // Typed handle: its fields give the key definitions their addresses inside the buffer.
    Article* t_ = nullptr;
    std::unique_ptr<Modele> modele_;
    // Kept across steps, so moves made after the table changes are checked too.
    std::optional<TIterateurXi> iterateur_;
    std::optional<ModeleIterateur> modeleIterateur_;
    int etape_ = 0;
};

TEST_P(XiReference, AgreesWithTheModel) {
    const ScenarioReference s = GetParam();
    // 0 or a negative maximum means unlimited in the model, as the store treats 0 and -1.
    modele_ = std::make_unique<Modele>(s.maximum <= 0 ? -1 : s.maximum);
    for (etape_ = 1; etape_ <= s.operations; ++etape_) {
        ASSERT_NO_FATAL_FAILURE(Pas());
        // Every 250 steps, every order and every record is checked on a copy.
        if (etape_ % 250 == 0) {
            ASSERT_NO_FATAL_FAILURE(VerifierTout());
        }
        // Keep the table around a few hundred records: delete in bulk when it grows past that.
        while (modele_->Nombre() > 400) {
            // Targets a number from the lowest live one to 49 above it. A miss leaves no record,
            // so the deletion then checks the -3 refusal, and the loop runs until the count is
            // back under 401.
            const std::uint32_t n = modele_->Articles().begin()->first + Au(50);
            Verifier("trim read", XiLireNumero(t_, n), modele_->LireNumero(n));
            Verifier("trim delete", XiSupprimer(t_), modele_->Supprimer());
        }
    }
    ASSERT_NO_FATAL_FAILURE(VerifierTout());
}

// The scenarios vary the cap and the Id domain. Scenario 6 is capped at 7 records and often full.
// Scenario 4 has a wide domain with rare duplicates. Scenarios 7 and 8 use blocks of 4 and 8
// entries, so splits, joins and crossings between blocks happen all the time.
INSTANTIATE_TEST_SUITE_P(
    Sequences, XiReference,
    ::testing::Values(ScenarioReference{1, 0, 6000, 1000}, ScenarioReference{2, 0, 6000, 300},
                      ScenarioReference{3, 150, 6000, 1000}, ScenarioReference{4, -1, 6000, 100000},
                      ScenarioReference{5, 0, 6000, 600}, ScenarioReference{6, 7, 3000, 50},
                      ScenarioReference{7, 0, 6000, 1000, 4}, ScenarioReference{8, 0, 6000, 60, 8}));

}  // namespace
