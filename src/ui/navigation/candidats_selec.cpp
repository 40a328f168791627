/*
 * Builds, and then applies, the lists of users that can be given a user profile on a server
 * profile. CandidatsAdministrateurs or CandidatsUtilisateurs walks the user table in name order
 * and fills a TCandidatsSelec: a Xi table of 12-byte records (user number, name rank, chosen flag)
 * with one key on the number and one on the rank, the rank key giving the list's rows in name
 * order. Rows are reached with AllerALigne and flagged with DefinirChoisi. ValiderAdministrateurs
 * then walks the records by number, ValiderUtilisateurs walks the chosen rows, and both send each
 * change through an IRequetesAffectation. TSauvegardeBaseUtilisateurs keeps the user base's table
 * positions across such work.
 */
#include "ui/navigation/candidats_selec.h"

#include <cstring>

#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "dataengines/xi/comparateurs_xi.h"
#include "dataengines/xi/xi.h"
#include "foundation/serialization/texte_court_fixe.h"
#include "i18n/dictionnaire.h"

namespace cu = champs_utilisateur;
namespace ca = champs_affectation;

namespace {

// Record layout: the number at offset 0, the rank at 4 and the flag byte at 8. Bytes 9 to 11 are
// unused and are zeroed by Ajouter.
constexpr std::int32_t kTailleCandidat = 12;
constexpr int kNumero = 0, kRang = 4, kChoisi = 8;
// The user table's name key.
constexpr std::int32_t kCleNomUtilisateurs = 3;

// memcpy reads the four bytes without assuming the row is aligned for an int32.
std::int32_t LireI32(const std::uint8_t* p) {
    std::int32_t v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

// Forwards both requests to the user-base operations. Because validation takes the interface,
// another implementation can be passed in its place.
class TRequetesBase : public IRequetesAffectation {
  public:
    bool Affecter(TBaseUtilisateurs& Base, std::int32_t Utilisateur, std::int32_t ProfilUtilisateur,
                  std::int32_t ProfilServeur) override {
        return AffecterUtilisateurProfilServeur(Base, Utilisateur, ProfilUtilisateur, ProfilServeur);
    }
    bool SupprimerAffectationCourante(TBaseUtilisateurs& Base) override {
        return SupprimerAffectationUtilisateur(Base);
    }
};

// Rows whose three-character code is the supervisor's or the guest's are skipped by both candidate
// builders.
bool EstUtilisateurIntegre(const std::uint8_t* Ligne) {
    const std::string code = LireTexteCourtFixe(Ligne + cu::Code, 3);
    return code == kCodeSuperviseur || code == kCodeInvite;
}

}  // namespace

// Hands out one shared instance, built on first use.
IRequetesAffectation& RequetesAffectationBase() {
    static TRequetesBase requetes;
    return requetes;
}

TCandidatsSelec::TCandidatsSelec() {
    // Table_ serves both as the table and as its current record: fields are written and read at
    // offsets from it. Key 1 is on the number and key 2 on the rank. Since ranks come from the
    // name key, reading by key 2 lists users in name order.
    XiCreerTable(Table_, 0, kTailleCandidat, 2);
    XiDefinirCle(Table_, 1, 1, true);
    XiDefinirChampCle(Table_, 1, 1, Table_ + kNumero, 0, ComparerCardinal);
    XiDefinirCle(Table_, 2, 1, false);
    XiDefinirChampCle(Table_, 2, 1, Table_ + kRang, 0, ComparerCardinal);
}

TCandidatsSelec::~TCandidatsSelec() {
    XiDetruireTable(Table_);
}

void TCandidatsSelec::Ajouter(std::int32_t Utilisateur, std::uint32_t Rang, bool Choisi) {
    // Clearing the whole record first leaves the unused bytes at zero before the fields are
    // written and the record is added.
    std::memset(Table_, 0, kTailleCandidat);
    std::memcpy(Table_ + kNumero, &Utilisateur, 4);
    std::memcpy(Table_ + kRang, &Rang, 4);
    Table_[kChoisi] = Choisi ? 1 : 0;
    XiAjouter(Table_);
}

int TCandidatsSelec::Nombre() const {
    return static_cast<int>(XiNombreArticles(Table_));
}

bool TCandidatsSelec::AllerALigne(int Ligne) {
    // Display rows are 0-based while positions in the rank key are 1-based, hence the + 1. An
    // out-of-range row returns false without reading the table.
    if (Ligne < 0 || Ligne >= Nombre()) return false;
    return XiLireRang(Table_, 2, static_cast<std::uint32_t>(Ligne) + 1);
}

std::int32_t TCandidatsSelec::Utilisateur() const {
    // Reads whichever record is current, for instance the one reached by AllerALigne.
    return LireI32(Table_ + kNumero);
}
bool TCandidatsSelec::Choisi() const {
    return Table_[kChoisi] != 0;
}

void TCandidatsSelec::DefinirChoisi(bool Choisi) {
    // Changes the flag in the current record and writes that record back, so a row must have been
    // made current first.
    Table_[kChoisi] = Choisi ? 1 : 0;
    XiModifier(Table_);
}

std::vector<std::pair<std::int32_t, bool>> TCandidatsSelec::ParNumero() const {
    std::vector<std::pair<std::int32_t, bool>> resultat;
    // The position is saved and restored around the walk by number, so a row reached with
    // AllerALigne stays current.
    XiSauverPointeur(Table_);
    for (bool ok = XiPremier(Table_, 1); ok; ok = XiSuivant(Table_, 1))
        resultat.emplace_back(LireI32(Table_ + kNumero), Table_[kChoisi] != 0);
    XiRestaurerPointeur(Table_);
    return resultat;
}

TSauvegardeBaseUtilisateurs::TSauvegardeBaseUtilisateurs(TBaseUtilisateurs& Base) : Base_(Base) {
    // Saves the positions of the four tables. The destructor restores them in reverse order, so
    // current records survive lookups made within the object's scope.
    XiSauverPointeur(Base.Utilisateurs());
    XiSauverPointeur(Base.ProfilsUtilisateurs());
    XiSauverPointeur(Base.ProfilsServeur());
    XiSauverPointeur(Base.Affectations());
}

TSauvegardeBaseUtilisateurs::~TSauvegardeBaseUtilisateurs() {
    XiRestaurerPointeur(Base_.Affectations());
    XiRestaurerPointeur(Base_.ProfilsServeur());
    XiRestaurerPointeur(Base_.ProfilsUtilisateurs());
    XiRestaurerPointeur(Base_.Utilisateurs());
}

std::optional<std::int32_t> ProfilAdministration(const TBaseUtilisateurs& Base) {
    std::string nom;
    Traduire("GroupeUtilisateursAdministration", nom);
    // An empty translation gives no profile without any lookup. Otherwise the profile with that
    // name, if it exists, supplies its number.
    const std::uint8_t* profil = nom.empty() ? nullptr : Base.ProfilUtilisateurLuParNom(nom);
    if (profil == nullptr) return std::nullopt;
    return LireI32(profil + champs_profil_utilisateur::Numero);
}

namespace {

// Calls Action(row, rank in the name key) for every user row, in name order, without a position.
template <class F>
void ParcourirUtilisateursParNom(const TBaseUtilisateurs& Base, F&& Action) {
    TIterateurXi it(Base.Utilisateurs(), kCleNomUtilisateurs);
    for (bool ok = it.Premier(); ok; ok = it.Suivant())
        Action(static_cast<const std::uint8_t*>(it.Article()), it.Rang());
}

}  // namespace

bool CandidatsAdministrateurs(const TBaseUtilisateurs& Base, std::int32_t ProfilServeur,
                              std::int32_t ProfilAdmin, TCandidatsSelec& Candidats) {
    // Returns false when the server profile does not exist, before any candidate is added.
    if (Base.ProfilServeurLu(ProfilServeur) == nullptr) return false;
    ParcourirUtilisateursParNom(Base, [&](const std::uint8_t* Ligne, std::uint32_t Rang) {
        // Unassigned users who may administer are added unchosen. Those assigned ProfilAdmin on
        // this server are added chosen, so the list starts from the current holders. Users
        // assigned any other profile there are left out.
        if (Ligne[cu::PeutAdministrer] == 0 || EstUtilisateurIntegre(Ligne)) return;
        const std::int32_t numero = LireI32(Ligne + cu::Numero);
        const std::uint8_t* affectation = Base.AffectationLue(numero, ProfilServeur);
        if (affectation == nullptr)
            Candidats.Ajouter(numero, Rang, false);
        else if (LireI32(affectation + ca::ProfilUtilisateur) == ProfilAdmin)
            Candidats.Ajouter(numero, Rang, true);
    });
    return true;
}

bool CandidatsUtilisateurs(const TBaseUtilisateurs& Base, std::int32_t ProfilUtilisateur,
                           std::int32_t ProfilServeur, TCandidatsSelec& Candidats,
                           bool& ProfilEstAdministration) {
    const std::uint8_t* profil = Base.ProfilUtilisateurLu(ProfilUtilisateur);
    // Returns false when either profile is missing, leaving Candidats and ProfilEstAdministration
    // untouched.
    if (profil == nullptr || Base.ProfilServeurLu(ProfilServeur) == nullptr) return false;
    ProfilEstAdministration = profil[champs_profil_utilisateur::Genre] == kGenreProfilAdministration;
    ParcourirUtilisateursParNom(Base, [&](const std::uint8_t* Ligne, std::uint32_t Rang) {
        if (EstUtilisateurIntegre(Ligne)) return;
        // A profile of the administration kind admits only users who may administer.
        if (ProfilEstAdministration && Ligne[cu::PeutAdministrer] == 0) return;
        const std::int32_t numero = LireI32(Ligne + cu::Numero);
        // Only users with no assignment on this server profile are offered, and all of them start
        // unchosen.
        if (Base.AffectationLue(numero, ProfilServeur) == nullptr) Candidats.Ajouter(numero, Rang, false);
    });
    return true;
}

void ValiderAdministrateurs(TBaseUtilisateurs& Base, std::int32_t ProfilServeur, std::int32_t ProfilAdmin,
                            const TCandidatsSelec& Candidats, IRequetesAffectation& Requetes) {
    // Walks every candidate by number, chosen or not, so clearing a flag can remove an existing
    // assignment.
    for (const auto& [numero, choisi] : Candidats.ParNumero()) {
        // Users deleted since the list was built are skipped.
        if (Base.UtilisateurLu(numero) == nullptr) continue;
        if (choisi)
            Requetes.Affecter(Base, numero, ProfilAdmin, ProfilServeur);
        else if (Base.ChercherAffectationUtilisateur(numero, ProfilServeur) &&
                 LireI32(Base.Affectations() + ca::ProfilUtilisateur) == ProfilAdmin)
            Requetes.SupprimerAffectationCourante(Base);
    }
}

void ValiderUtilisateurs(TBaseUtilisateurs& Base, std::int32_t ProfilUtilisateur, std::int32_t ProfilServeur,
                         TCandidatsSelec& Candidats, const std::vector<int>& LignesChoisies,
                         IRequetesAffectation& Requetes) {
    // LignesChoisies holds display rows, positioned through the rank key. Invalid rows and
    // vanished users are skipped. Unchosen rows need nothing, since these candidates had no
    // assignment.
    for (int ligne : LignesChoisies) {
        if (!Candidats.AllerALigne(ligne)) continue;
        const std::int32_t numero = Candidats.Utilisateur();
        if (Base.UtilisateurLu(numero) != nullptr)
            Requetes.Affecter(Base, numero, ProfilUtilisateur, ProfilServeur);
    }
}
