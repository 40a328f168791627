/*
 * Holds the data behind a two-list screen. The left list has the server profiles the connected
 * user administers; the right list has one header row per user profile, followed by the users
 * assigned to it under the selected server profile. The constructor finds the connected user,
 * subscribes to four user-base tables and fills both lists. Each notification either patches the
 * lists or rebuilds the left one, then records the table row counts and fires SurChangement, while
 * Actualiser rebuilds everything when those counts drift. Deplacer and Supprimer only send
 * requests through IOperationsAdmin; the lists change once the base reports the result.
 */
#include "app/admin/utilisateurs/modele_affectation_utilisateurs.h"

#include <algorithm>

#include "app/admin/operations_admin.h"
#include "app/admin/utilisateurs/abonnement_base_utilisateurs.h"
#include "app/admin/utilisateurs/textes_admin_utilisateurs.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "dataengines/xi/xi.h"
#include "foundation/serialization/texte_court_fixe.h"
#include "platform/text/texte_locale.h"

namespace {

namespace cu = champs_utilisateur;
namespace cp = champs_profil_utilisateur;
namespace cs = champs_profil_serveur;
namespace ca = champs_affectation;

// Key numbers passed to TIterateurXi for each table; RemplirDroite relies on key 2 giving the
// users in code order.
constexpr std::int32_t kCleNomProfilsServeurAffectation = 1;
constexpr std::int32_t kCleNomProfilsUtilisateursAffectation = 1;
constexpr std::int32_t kCleCodeUtilisateursAffectation = 2;
constexpr std::int32_t kCleUtilisateurAffectations = 4;

// Reads the little-endian 32-bit integer stored at byte offset Champ of a raw row.
std::int32_t I32(const std::uint8_t* Ligne, int Champ) {
    return octets_le::LireI32(Ligne + Champ);
}

// Supervisor and guest codes, which never appear as members in the right list.
bool CodeCache(std::string_view Code) {
    return Code == kCodeSuperviseur || Code == kCodeInvite;
}

}  // namespace

// Ignores the base and forwards the request; the result is whatever the admin operations report.
bool TRequetesAffectationAdmin::Affecter(TBaseUtilisateurs&, std::int32_t Utilisateur,
                                         std::int32_t ProfilUtilisateur, std::int32_t ProfilServeur) {
    return Operations_.AffecterUtilisateurProfilServeur(Utilisateur, ProfilUtilisateur, ProfilServeur);
}

// Removes the assignment the operations layer holds as current; no number is passed.
bool TRequetesAffectationAdmin::SupprimerAffectationCourante(TBaseUtilisateurs&) {
    return Operations_.SupprimerAffectationUtilisateur();
}

TModeleAffectationUtilisateurs::TModeleAffectationUtilisateurs(TBaseUtilisateurs& Base,
                                                               IOperationsAdmin& Operations,
                                                               std::string_view CodeConnecte)
    : Base_(Base), Operations_(Operations) {
    // With an empty or unknown code Utilisateur_ keeps its initial value; the code below treats 0
    // as no connected user.
    if (!CodeConnecte.empty())
        if (const std::uint8_t* u = Base_.UtilisateurLuParCode(CodeConnecte))
            Utilisateur_ = I32(u, cu::Numero);
    // The subscriptions are held in Abonnements_, so they live as long as the model whose this
    // every callback captures.
    auto abonner = [this](TTableUtilisateurs Table, TAbonnementBaseUtilisateurs::TRappel Rappel) {
        Abonnements_.push_back(
            std::make_unique<TAbonnementBaseUtilisateurs>(Base_, Table, std::move(Rappel)));
    };
    abonner(TTableUtilisateurs::Affectations, [this](std::uint8_t g, std::int32_t n, const std::uint8_t* l) {
        NotificationAffectation(g, n, l);
    });
    abonner(TTableUtilisateurs::Utilisateurs,
            [this](std::uint8_t g, std::int32_t n, const std::uint8_t*) { NotificationUtilisateur(g, n); });
    abonner(TTableUtilisateurs::ProfilsUtilisateurs,
            [this](std::uint8_t g, std::int32_t n, const std::uint8_t* l) {
                NotificationProfilUtilisateur(g, n, l);
            });
    abonner(TTableUtilisateurs::ProfilsServeur,
            [this](std::uint8_t, std::int32_t, const std::uint8_t*) { NotificationProfilServeur(); });
    Remplir();
}

TModeleAffectationUtilisateurs::~TModeleAffectationUtilisateurs() = default;

// Reading the replica.

void TModeleAffectationUtilisateurs::Remplir() {
    // The left list goes first because it may clear a selection that no longer exists, and
    // RemplirDroite then builds from the corrected selection.
    RemplirGauche();
    RemplirDroite();
    NoterNombres();
    // Observers are told last, once both lists and the counts agree.
    Changement();
}

bool TModeleAffectationUtilisateurs::Actualiser() {
    // Same order as the slots NoterNombres fills in Nombres_; the two must stay aligned.
    static constexpr TTableUtilisateurs kTables[] = {
        TTableUtilisateurs::ProfilsServeur, TTableUtilisateurs::Utilisateurs,
        TTableUtilisateurs::ProfilsUtilisateurs, TTableUtilisateurs::Affectations};
    for (int i = 0; i < 4; ++i)
        if (Base_.Nombre(kTables[i]) != Nombres_[i]) {
            Remplir();
            return true;
        }
    return false;
}

void TModeleAffectationUtilisateurs::NoterNombres() {
    Nombres_[0] = Base_.Nombre(TTableUtilisateurs::ProfilsServeur);
    Nombres_[1] = Base_.Nombre(TTableUtilisateurs::Utilisateurs);
    Nombres_[2] = Base_.Nombre(TTableUtilisateurs::ProfilsUtilisateurs);
    Nombres_[3] = Base_.Nombre(TTableUtilisateurs::Affectations);
}

void TModeleAffectationUtilisateurs::Changement() {
    if (SurChangement) SurChangement();
}

void TModeleAffectationUtilisateurs::RemplirGauche() {
    ProfilsServeur_.clear();
    AffectationsConnecte_.clear();
    // Every read below leaves the tables' current rows alone (reads without a position).
    const std::uint8_t* connecte = Utilisateur_ == 0 ? nullptr : Base_.UtilisateurLu(Utilisateur_);
    const std::int32_t courant = ProfilServeurConnecte();
    TIterateurXi s(Base_.ProfilsServeur(), kCleNomProfilsServeurAffectation);
    for (bool ok = s.Premier(); ok; ok = s.Suivant()) {
        const auto* l = static_cast<const std::uint8_t*>(s.Article());
        const std::int32_t numero = I32(l, cs::Numero);
        // Only server profiles the connected user administers are listed.
        if (!UtilisateurEstAdministrateurProfilServeur(Base_, connecte, numero)) continue;
        // The third field flags the entry equal to ProfilServeurConnecte(); names are read as
        // fixed 32-byte texts.
        ProfilsServeur_.push_back({numero, LireTexteCourtFixe(l + cs::Nom, 32), numero == courant});
    }
    // Collects the numbers of the connected user's own assignments, so a later notification about
    // one of them knows the left list must be rebuilt.
    if (Utilisateur_ != 0) {
        // A zeroed row image that carries only the user number is the search key; IntervalleEgal
        // gives the range of ranks matching it, and each rank is read in turn.
        std::uint8_t image[kTailleAffectation] = {};
        octets_le::EcrireI32(image + ca::Utilisateur, Utilisateur_);
        TIterateurXi a(Base_.Affectations(), kCleUtilisateurAffectations);
        const TIterateurXi::Intervalle egaux = a.IntervalleEgal(image, 1);
        for (std::uint32_t r = egaux.Debut; r < egaux.Fin; ++r)
            if (a.LireRang(r))
                AffectationsConnecte_.insert(I32(static_cast<const std::uint8_t*>(a.Article()), ca::Numero));
    }
    // If the selected server profile left the list (deleted or no longer administered), the
    // selection falls back to none and the right list is emptied.
    if (ProfilServeur_ != 0 && IndexProfilServeurSelectionne() < 0) {
        ProfilServeur_ = 0;
        RemplirDroite();
    }
}

void TModeleAffectationUtilisateurs::RemplirDroite() {
    Groupes_.clear();
    ProfilDe_.clear();
    UtilisateurDeAffectation_.clear();
    if (ProfilServeur_ != 0) {
        // Read without a position: the tables' current rows stay where they are.
        std::unordered_map<std::int32_t, std::size_t> groupes;
        TIterateurXi ip(Base_.ProfilsUtilisateurs(), kCleNomProfilsUtilisateursAffectation);
        // Every user profile becomes a group, empty ones included, in key 1 iteration order.
        for (bool ok = ip.Premier(); ok; ok = ip.Suivant()) {
            const auto* p = static_cast<const std::uint8_t*>(ip.Article());
            groupes[I32(p, cp::Numero)] = Groupes_.size();
            Groupes_.push_back({I32(p, cp::Numero), LireTexteCourtFixe(p + cp::Nom, 32), {}});
        }
        // The users in code order: each group's members come in that order.
        TIterateurXi iu(Base_.Utilisateurs(), kCleCodeUtilisateursAffectation);
        for (bool ok = iu.Premier(); ok; ok = iu.Suivant()) {
            const auto* u = static_cast<const std::uint8_t*>(iu.Article());
            std::string code = LireTexteCourtFixe(u + cu::Code, 3);
            if (CodeCache(code)) continue;
            const std::int32_t numero = I32(u, cu::Numero);
            // A user is listed only with an assignment to the selected server profile whose user
            // profile is a known group.
            const std::uint8_t* a = Base_.AffectationLue(numero, ProfilServeur_);
            if (a == nullptr) continue;
            const auto g = groupes.find(I32(a, ca::ProfilUtilisateur));
            if (g == groupes.end()) continue;
            Groupes_[g->second].Membres.push_back(
                {numero, std::move(code), LireTexteCourtFixe(u + cu::Nom, 32)});
            // ProfilDe_ locates a member's group; UtilisateurDeAffectation_ lets an assignment
            // notification find the member it concerns.
            ProfilDe_[numero] = I32(a, ca::ProfilUtilisateur);
            UtilisateurDeAffectation_[I32(a, ca::Numero)] = numero;
        }
    }
    // Runs even with no selection, which leaves Debuts_ empty.
    Renumeroter();
}

void TModeleAffectationUtilisateurs::Renumeroter() {
    // Debuts_ holds each group's header row, then a final total. For example, groups with 2 and 0
    // members give {0, 3, 4}: rows 0 and 3 are headers, and rows 1 and 2 are members. Each group
    // takes at least one row, so the values strictly increase.
    Debuts_.clear();
    if (ProfilServeur_ == 0) return;
    int n = 0;
    for (const TGroupe& g : Groupes_) {
        Debuts_.push_back(n);
        n += 1 + static_cast<int>(g.Membres.size());
    }
    Debuts_.push_back(n);
}

// Left list.

void TModeleAffectationUtilisateurs::SelectionnerProfilServeur(int Index) {
    // Any out-of-range index, such as -1, deselects.
    const std::int32_t profil =
        Index >= 0 && Index < NombreProfilsServeur() ? ProfilServeur(Index).Numero : 0;
    // Reselecting the same profile does nothing and reports no change.
    if (profil == ProfilServeur_) return;
    ProfilServeur_ = profil;
    RemplirDroite();
    Changement();
}

int TModeleAffectationUtilisateurs::IndexProfilServeurSelectionne() const {
    // Returns -1 when nothing is selected or the selection is not listed.
    for (std::size_t i = 0; i < ProfilsServeur_.size(); ++i)
        if (ProfilsServeur_[i].Numero == ProfilServeur_) return static_cast<int>(i);
    return -1;
}

bool TModeleAffectationUtilisateurs::PeutModifier() const {
    // Edits need a selected server profile that is still in the left list.
    return ProfilServeur_ != 0 && IndexProfilServeurSelectionne() >= 0;
}

// Right list.

TLigneAffectation TModeleAffectationUtilisateurs::Ligne(int Index) const {
    TLigneAffectation l;
    // Out-of-range rows answer a default-constructed line.
    if (Index < 0 || Index >= NombreLignes()) return l;
    // The final total is left out of the search; the last start not above Index names the group.
    // With {0, 3, 4}, Index 2 gives group 0 at rank 2, its second member, and Index 3 gives group
    // 1 at rank 0, its header.
    const auto g = static_cast<std::size_t>(std::upper_bound(Debuts_.begin(), Debuts_.end() - 1, Index) -
                                            Debuts_.begin() - 1);
    const TGroupe& groupe = Groupes_[g];
    const int rang = Index - Debuts_[g];
    // Member rows also carry their group's profile number, which Deplacer compares with the target
    // header.
    l.ProfilUtilisateur = groupe.Numero;
    if (rang == 0) {
        l.Entete = true;
        l.Numero = groupe.Numero;
        l.Nom = groupe.Nom;
    } else {
        const TMembre& m = groupe.Membres[static_cast<std::size_t>(rang - 1)];
        l.Numero = m.Numero;
        l.Code = m.Code;
        l.Nom = m.Nom;
    }
    return l;
}

int TModeleAffectationUtilisateurs::IndexEntete(std::int32_t ProfilUtilisateur) const {
    // With no selection there are no rows, and so no header.
    if (Debuts_.empty()) return -1;
    for (std::size_t g = 0; g < Groupes_.size(); ++g)
        if (Groupes_[g].Numero == ProfilUtilisateur) return Debuts_[g];
    return -1;
}

int TModeleAffectationUtilisateurs::IndexUtilisateur(std::int32_t Utilisateur) const {
    // ProfilDe_ narrows the search to the member's group, and the member's rank places it after
    // the header.
    const auto p = ProfilDe_.find(Utilisateur);
    if (p == ProfilDe_.end() || Debuts_.empty()) return -1;
    for (std::size_t g = 0; g < Groupes_.size(); ++g) {
        if (Groupes_[g].Numero != p->second) continue;
        const auto& m = Groupes_[g].Membres;
        for (std::size_t i = 0; i < m.size(); ++i)
            if (m[i].Numero == Utilisateur) return Debuts_[g] + 1 + static_cast<int>(i);
    }
    return -1;
}

std::int32_t TModeleAffectationUtilisateurs::ProfilDeLigne(int Index) const {
    const TLigneAffectation l = Ligne(Index);
    return l.Entete ? l.Numero : 0;
}

std::string TModeleAffectationUtilisateurs::TexteFantome(int Index) const {
    const TLigneAffectation l = Ligne(Index);
    // Member rows fall back to the code when the name is empty.
    return l.Entete || !l.Nom.empty() ? l.Nom : l.Code;
}

TModeleAffectationUtilisateurs::TGroupe* TModeleAffectationUtilisateurs::Groupe(
    std::int32_t ProfilUtilisateur) {
    for (TGroupe& g : Groupes_)
        if (g.Numero == ProfilUtilisateur) return &g;
    return nullptr;
}

void TModeleAffectationUtilisateurs::RetirerMembre(std::int32_t Utilisateur) {
    // Users not shown are ignored. Only ProfilDe_ and the group lose the user;
    // UtilisateurDeAffectation_ is left to the caller.
    const auto p = ProfilDe_.find(Utilisateur);
    if (p == ProfilDe_.end()) return;
    if (TGroupe* g = Groupe(p->second))
        g->Membres.erase(std::remove_if(g->Membres.begin(), g->Membres.end(),
                                        [&](const TMembre& m) { return m.Numero == Utilisateur; }),
                         g->Membres.end());
    ProfilDe_.erase(p);
    Renumeroter();
}

void TModeleAffectationUtilisateurs::InsererMembre(std::int32_t Utilisateur, std::int32_t ProfilUtilisateur) {
    // Nothing is inserted for an unknown group, a user missing from the base or a hidden code, and
    // ProfilDe_ is then not set.
    TGroupe* g = Groupe(ProfilUtilisateur);
    if (g == nullptr) return;
    TMembre m;
    {
        const std::uint8_t* u = Base_.UtilisateurLu(Utilisateur);
        if (u == nullptr) return;
        m.Numero = Utilisateur;
        m.Code = LireTexteCourtFixe(u + cu::Code, 3);
        m.Nom = LireTexteCourtFixe(u + cu::Nom, 32);
    }
    if (CodeCache(m.Code)) return;
    // Sorted insertion by locale order of codes, with ties broken by user number, keeps the group
    // in code order without a rebuild.
    const auto ou =
        std::lower_bound(g->Membres.begin(), g->Membres.end(), m, [](const TMembre& a, const TMembre& b) {
            const int c = plateforme::ComparerTexteLocale(a.Code, b.Code);
            return c != 0 ? c < 0 : a.Numero < b.Numero;
        });
    g->Membres.insert(ou, std::move(m));
    ProfilDe_[Utilisateur] = ProfilUtilisateur;
    Renumeroter();
}

// Notifications.

void TModeleAffectationUtilisateurs::NotificationAffectation(std::uint8_t Genre, std::int32_t Numero,
                                                             const std::uint8_t* Ligne) {
    // Taken before the change: whether the assignment was one of the connected user's.
    bool gauche = AffectationsConnecte_.count(Numero) != 0;
    // Whatever member this assignment showed is removed first, so a moved or deleted assignment
    // leaves no stale row.
    if (const auto a = UtilisateurDeAffectation_.find(Numero); a != UtilisateurDeAffectation_.end()) {
        RetirerMembre(a->second);
        UtilisateurDeAffectation_.erase(a);
    }
    if (Genre != kChangementSuppression && Ligne != nullptr) {
        const std::int32_t utilisateur = I32(Ligne, ca::Utilisateur);
        // A new or edited assignment of the connected user also calls for rebuilding the left
        // list.
        gauche = gauche || (utilisateur == Utilisateur_ && Utilisateur_ != 0);
        // Only assignments to the selected server profile reach the right list. The user is first
        // removed from any group, and if insertion fails the mapping is still kept.
        if (ProfilServeur_ != 0 && I32(Ligne, ca::ProfilServeur) == ProfilServeur_) {
            RetirerMembre(utilisateur);
            UtilisateurDeAffectation_[Numero] = utilisateur;
            InsererMembre(utilisateur, I32(Ligne, ca::ProfilUtilisateur));
        }
    }
    if (gauche) RemplirGauche();
    // Recording the counts after each patch keeps Actualiser from rebuilding for changes already
    // applied.
    NoterNombres();
    Changement();
}

void TModeleAffectationUtilisateurs::NotificationUtilisateur(std::uint8_t Genre, std::int32_t Numero) {
    // A shown user is removed and reinserted so an edited code or name is sorted again; a deleted
    // user stays out.
    const auto p = ProfilDe_.find(Numero);
    if (p != ProfilDe_.end()) {
        const std::int32_t profil = p->second;
        RetirerMembre(Numero);
        if (Genre != kChangementSuppression) InsererMembre(Numero, profil);
    }
    // The connected user's row decides which server profiles they administer.
    if (Numero == Utilisateur_) RemplirGauche();
    NoterNombres();
    Changement();
}

void TModeleAffectationUtilisateurs::NotificationProfilUtilisateur(std::uint8_t Genre, std::int32_t Numero,
                                                                   const std::uint8_t* Ligne) {
    if (ProfilServeur_ != 0) {
        auto g = std::find_if(Groupes_.begin(), Groupes_.end(),
                              [&](const TGroupe& x) { return x.Numero == Numero; });
        // Dropping a group also forgets where its members were, but their assignment mapping
        // stays.
        if (Genre == kChangementSuppression) {
            if (g != Groupes_.end()) {
                for (const TMembre& m : g->Membres)
                    ProfilDe_.erase(m.Numero);
                Groupes_.erase(g);
            }
        } else if (Ligne != nullptr) {
            // A new profile starts as an empty group; existing assignments to it are not looked up
            // here.
            if (g == Groupes_.end()) {
                Groupes_.push_back({Numero, {}, {}});
                g = Groupes_.end() - 1;
            }
            g->Nom = LireTexteCourtFixe(Ligne + cp::Nom, 32);
            // A stable sort by locale name keeps equal names in their prior order before the rows
            // are renumbered.
            std::stable_sort(Groupes_.begin(), Groupes_.end(), [](const TGroupe& a, const TGroupe& b) {
                return plateforme::ComparerTexteLocale(a.Nom, b.Nom) < 0;
            });
        }
        Renumeroter();
    }
    // A profile's kind decides who administers the server profiles.
    RemplirGauche();
    NoterNombres();
    Changement();
}

void TModeleAffectationUtilisateurs::NotificationProfilServeur() {
    RemplirGauche();
    NoterNombres();
    Changement();
}

// Titles.

std::string TModeleAffectationUtilisateurs::TitreGauche() const {
    // Both titles start with a space.
    std::string titre(1, ' ');
    const int i = IndexProfilServeurSelectionne();
    if (i < 0) return titre.append(TraductionAdmin("ListesAffectationUtilisateursSelectionnerConfiguration"));
    return titre.append(TraductionAdmin("ListesAffectationUtilisateursConfiguration"))
        .append(1, ' ')
        .append(ProfilServeur(i).Nom);
}

std::string TModeleAffectationUtilisateurs::TitreDroit() const {
    return std::string(1, ' ').append(
        TraductionAdmin("ListesAffectationUtilisateursAffectationUtilisateursDansLesProfils"));
}

// Actions.

int TModeleAffectationUtilisateurs::LigneSousPointeur(int Y, int HauteurLigne, int PremiereLigneVisible) {
    // Each row is HauteurLigne plus one pixels tall, and the -1 moves the result back one row. For
    // example, with height 20, Y 45 and first visible row 10: 45 / 21 = 2, giving row 11.
    return Y / (HauteurLigne + 1) + PremiereLigneVisible - 1;
}

bool TModeleAffectationUtilisateurs::Deplacer(int IndexDe, int IndexA) {
    // A move is allowed only from a member row onto the header of a different user profile.
    if (!PeutModifier() || IndexDe == IndexA) return false;
    const TLigneAffectation de = Ligne(IndexDe), a = Ligne(IndexA);
    if (de.Numero == 0 || de.Entete || !a.Entete || de.ProfilUtilisateur == a.Numero) return false;
    // The member must still have an assignment to the selected server profile, and the target
    // profile must still exist.
    if (Base_.AffectationLue(de.Numero, ProfilServeur_) == nullptr) return false;
    const std::uint8_t* profil = Base_.ProfilUtilisateurLu(a.Numero);
    if (profil == nullptr) return false;
    // An administration profile takes only a user who may be made administrator.
    if (profil[cp::Genre] == kGenreProfilAdministration) {
        const std::uint8_t* u = Base_.UtilisateurLu(de.Numero);
        if (u == nullptr || u[cu::PeutAdministrer] == 0) return false;
    }
    // The model changes nothing itself; the lists update when the base reports the new assignment.
    return Operations_.AffecterUtilisateurProfilServeur(de.Numero, a.Numero, ProfilServeur_);
}

bool TModeleAffectationUtilisateurs::Supprimer(int Index) {
    if (!PeutModifier()) return false;
    const TLigneAffectation l = Ligne(Index);
    // Header rows are refused.
    if (l.Numero == 0 || l.Entete) return false;
    const std::uint8_t* affectation = Base_.AffectationLue(l.Numero, ProfilServeur_);
    if (affectation == nullptr) return false;
    // Deletion uses the assignment's own number, found from the user and the selected server
    // profile.
    return Operations_.SupprimerAffectationUtilisateur(I32(affectation, ca::Numero));
}
