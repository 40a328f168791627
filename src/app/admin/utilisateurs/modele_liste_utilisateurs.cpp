/*
 * Keeps the user list shown by the users frame and validates its edits. The list is read from the
 * replica once, skipping the guest, and then kept current by a subscription to the user table:
 * each notification removes the row with that number and reinserts it from the replica, sorted by
 * AvantSelonCode. Each validation method checks the rights for that row and column, normalises the
 * text, and sends the whole changed user through Operations_. It never edits Lignes_ itself, so
 * the list changes only when the server's order comes back as a notification. Actualiser refills
 * the list only when the table's row count no longer matches the one noted at the last fill or
 * notification.
 */
#include "app/admin/utilisateurs/modele_liste_utilisateurs.h"

#include <QString>

#include <algorithm>

#include "app/admin/operations_admin.h"
#include "app/admin/utilisateurs/abonnement_base_utilisateurs.h"
#include "app/admin/utilisateurs/textes_admin_utilisateurs.h"
#include "clientserver/codec/codage.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/protocole.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "dataengines/xi/xi.h"
#include "foundation/serialization/texte_court_fixe.h"
#include "platform/text/texte_locale.h"

namespace {

namespace cu = champs_utilisateur;

// Index key that Remplir walks in the replica; rows that come in later by notification are placed
// with AvantSelonCode instead.
constexpr std::int32_t kCleCodeUtilisateurs = 2;
// Field widths used to cut entries: NormaliserCode keeps 3 characters, ValiderNom 32 and
// ValiderMotDePasse 12.
constexpr std::size_t kLongueurCode = 3;
constexpr std::size_t kLongueurNom = 32;
constexpr std::size_t kLongueurMotDePasse = 12;

// The sentinel stands for "no password": ValiderMotDePasse stores it for an empty entry, and
// Masque and TexteInitial show it as empty.
std::string Sentinelle() {
    return ReglagesProtocole().SentinelleMotDePasse;
}

std::string Decoder(const std::string& TexteCode) {
    TMotDePasse m;
    m.SetTexteCode(TexteCode);
    return m.LireTexte();
}

// Ties on the code are broken by number, so lower_bound in Inserer gets a strict order even when
// two rows share a code.
bool AvantSelonCode(const TLigneListeUtilisateurs& A, const TLigneListeUtilisateurs& B) {
    const int c = plateforme::ComparerTexteLocale(A.Code, B.Code);
    return c != 0 ? c < 0 : A.Numero < B.Numero;
}

}  // namespace

// Superviseur_ is fixed here from the logged-in code and never changes afterwards.
TModeleListeUtilisateurs::TModeleListeUtilisateurs(TBaseUtilisateurs& Base, IOperationsAdmin& Operations,
                                                   std::string_view CodeConnecte)
    : Base_(Base), Operations_(Operations), Superviseur_(CodeConnecte == kCodeSuperviseur) {
    // The row pointer passed by the subscription is ignored; Notification reads the row again by
    // its number.
    Abonnement_ = std::make_unique<TAbonnementBaseUtilisateurs>(
        Base_, TTableUtilisateurs::Utilisateurs,
        [this](std::uint8_t Genre, std::int32_t Numero, const std::uint8_t*) {
            Notification(Genre, Numero);
        });
    Remplir();
}

TModeleListeUtilisateurs::~TModeleListeUtilisateurs() = default;

// Rows.

int TModeleListeUtilisateurs::IndexDe(std::int32_t Numero) const {
    // Linear search by user number; Retirer uses it before each reinsertion.
    for (std::size_t i = 0; i < Lignes_.size(); ++i)
        if (Lignes_[i].Numero == Numero) return static_cast<int>(i);
    return -1;
}

// Returns false for a missing row (null) and for the guest, so Remplir and Notification both leave
// them out of the list.
bool TModeleListeUtilisateurs::LireLigne(const std::uint8_t* l, TLigneListeUtilisateurs& Ligne) const {
    if (l == nullptr) return false;
    Ligne.Numero = octets_le::LireI32(l + cu::Numero);
    Ligne.Code = LireTexteCourtFixe(l + cu::Code, kLongueurCode);
    Ligne.Nom = LireTexteCourtFixe(l + cu::Nom, kLongueurNom);
    const TMotDePasse* m = Base_.MotDePasseUtilisateur(l);
    Ligne.MotDePasseCode = m != nullptr ? m->TexteCode() : std::string();
    Ligne.MotDePasseModifiable = l[cu::Modifiable] != 0;
    Ligne.PeutAdministrer = l[cu::PeutAdministrer] != 0;
    return Ligne.Code != kCodeInvite;
}

void TModeleListeUtilisateurs::Remplir() {
    Lignes_.clear();
    TIterateurXi u(Base_.Utilisateurs(), kCleCodeUtilisateurs);
    for (bool ok = u.Premier(); ok; ok = u.Suivant()) {
        TLigneListeUtilisateurs l;
        if (LireLigne(static_cast<const std::uint8_t*>(u.Article()), l)) Lignes_.push_back(std::move(l));
    }
    // The count is noted so that Actualiser can spot a refill that sent no notification.
    NombreBase_ = Base_.Nombre(TTableUtilisateurs::Utilisateurs);
    Changement();
}

bool TModeleListeUtilisateurs::Actualiser() {
    // An equal count means nothing was missed: no refill and no SurChangement call.
    if (Base_.Nombre(TTableUtilisateurs::Utilisateurs) == NombreBase_) return false;
    Remplir();
    return true;
}

void TModeleListeUtilisateurs::Inserer(TLigneListeUtilisateurs Ligne) {
    // lower_bound expects Lignes_ to be in AvantSelonCode order already; the row goes before the
    // first row that does not sort before it.
    const auto ou = std::lower_bound(Lignes_.begin(), Lignes_.end(), Ligne, AvantSelonCode);
    Lignes_.insert(ou, std::move(Ligne));
}

void TModeleListeUtilisateurs::Retirer(std::int32_t Numero) {
    const int i = IndexDe(Numero);
    if (i >= 0) Lignes_.erase(Lignes_.begin() + i);
}

// Removing first and then reinserting covers all three kinds of change: a new user (Retirer finds
// nothing), a changed code (the row moves) and a deletion (nothing is reinserted).
void TModeleListeUtilisateurs::Notification(std::uint8_t Genre, std::int32_t Numero) {
    // The changed row is read by its number: a change moves no table's current row.
    Retirer(Numero);
    if (Genre != kChangementSuppression) {
        TLigneListeUtilisateurs l;
        if (LireLigne(Base_.UtilisateurLu(Numero), l)) Inserer(std::move(l));
    }
    // Refreshing the count here stops the next Actualiser from refilling after a change that was
    // notified.
    NombreBase_ = Base_.Nombre(TTableUtilisateurs::Utilisateurs);
    Changement();
}

void TModeleListeUtilisateurs::Changement() {
    if (SurChangement) SurChangement();
}

// Cells.

bool TModeleListeUtilisateurs::EstSuperviseur(int Index) const {
    return Index >= 0 && Index < Nombre() && Ligne(Index).Code == kCodeSuperviseur;
}

// For example, a decoded "ABC" gives "***", while an empty text or the sentinel gives "", so an
// unset password shows no stars.
std::string TModeleListeUtilisateurs::MasqueMotDePasse(std::string_view Decode) {
    if (Decode.empty() || Decode == Sentinelle()) return {};
    return std::string(Decode.size(), '*');
}

std::string TModeleListeUtilisateurs::Masque(int Index) const {
    if (Index < 0 || Index >= Nombre()) return {};
    return MasqueMotDePasse(Decoder(Ligne(Index).MotDePasseCode));
}

// On the supervisor's row only the password cell can be edited, and only by the supervisor; on the
// other rows every column can be edited except Administrateur, which is reserved to the
// supervisor.
bool TModeleListeUtilisateurs::CelluleModifiable(EColonneUtilisateurs Colonne, int Index) const {
    if (EstSuperviseur(Index)) return Superviseur_ && Colonne == EColonneUtilisateurs::MotDePasse;
    return Colonne != EColonneUtilisateurs::Administrateur || Superviseur_;
}

std::string TModeleListeUtilisateurs::TexteFantome(int Index) const {
    if (Index < 0 || Index >= Nombre()) return {};
    const TLigneListeUtilisateurs& l = Ligne(Index);
    // The code is the fallback when the user has no name.
    return l.Nom.empty() ? l.Code : l.Nom;
}

// Entries.

void TModeleListeUtilisateurs::Refuser(const char* Cle, int Index) {
    InformerAdmin(TraductionAdmin(Cle) + " '" + Ligne(Index).Nom + "' !");
}

// Returns true when the entry is refused and the reason has been shown. Rows other than the
// supervisor's are never refused here, and the supervisor may still change his own password.
bool TModeleListeUtilisateurs::RefuserSaisie(EColonneUtilisateurs Colonne, int Index) {
    if (!EstSuperviseur(Index)) return false;
    switch (Colonne) {
        case EColonneUtilisateurs::Code:
            Refuser("ListeUtilisateursEcrAdminModifCodeUtilImpossible", Index);
            return true;
        case EColonneUtilisateurs::Nom:
            Refuser("ListeUtilisateursEcrAdminModifNomUtilImpossible", Index);
            return true;
        case EColonneUtilisateurs::MotDePasse:
            if (Superviseur_) return false;
            Refuser("ListeUtilisateursEcrAdminModifMotPasseImpossible", Index);
            return true;
        case EColonneUtilisateurs::Verrou:
            Refuser("ListeUtilisateursEcrAdminModifMDPModifiableUtilImpossible", Index);
            return true;
        case EColonneUtilisateurs::Administrateur:
            InformerAdmin(TraductionAdmin("ListeUtilisateursEcrAdminSuperviseurToujoursAdministrateur"));
            return true;
    }
    return false;
}

std::string TModeleListeUtilisateurs::TexteInitial(EColonneUtilisateurs Colonne, int Index) const {
    if (Index < 0 || Index >= Nombre()) return {};
    const TLigneListeUtilisateurs& l = Ligne(Index);
    switch (Colonne) {
        case EColonneUtilisateurs::Code:
            return l.Code;
        case EColonneUtilisateurs::Nom:
            return l.Nom;
        case EColonneUtilisateurs::MotDePasse: {
            std::string texte = Decoder(l.MotDePasseCode);
            // The sentinel is shown as an empty editor rather than as its stored text.
            return texte == Sentinelle() ? std::string() : texte;
        }
        default:
            return {};
    }
}

std::string TModeleListeUtilisateurs::NormaliserCode(std::string_view Texte) {
    return MajusculesAdmin(Texte).substr(0, kLongueurCode);
}

// Reads the full current record by number, changes one field, and sends the whole record. It
// returns true only when the request is accepted; the row itself changes later, through
// Notification.
bool TModeleListeUtilisateurs::Envoyer(int Index, const std::function<void(TUtilisateur&)>& Changer) {
    const std::uint8_t* ligne = Base_.UtilisateurLu(Ligne(Index).Numero);
    if (ligne == nullptr) return false;
    TUtilisateur u = Base_.LireUtilisateur(ligne);
    Changer(u);
    if (Operations_.ModifierUtilisateur(u)) return true;
    Refus();
    return false;
}

void TModeleListeUtilisateurs::Refus() {
    InformerAdmin(TraductionAdmin("ListeUtilisateursModificationRefusee"));
}

bool TModeleListeUtilisateurs::ValiderCode(int Index, std::string_view Texte) {
    // Reset first so that only a successful creation leaves a number behind.
    NumeroCree_ = 0;
    // A negative Index means a new user; an Index past the end is rejected.
    if (Index >= Nombre()) return false;
    if (Index >= 0 && RefuserSaisie(EColonneUtilisateurs::Code, Index)) return false;
    const std::string code = NormaliserCode(Texte);
    if (code.empty()) return false;
    // A code that is unchanged after upper-casing and cutting sends nothing.
    if (Index >= 0 && code == Ligne(Index).Code) return false;
    std::int32_t autre = 0;
    if (const std::uint8_t* l = Base_.UtilisateurLuParCode(code)) autre = octets_le::LireI32(l + cu::Numero);
    // The code is rejected only when another user holds it; the row's own user does not count.
    if (autre != 0 && (Index < 0 || autre != Ligne(Index).Numero)) {
        InformerAdmin(TraductionAdmin("ListeUtilisateursEcrAdminLoginDejaExistant"));
        return false;
    }
    if (Index >= 0) return Envoyer(Index, [&](TUtilisateur& u) { u.Code = code; });

    // The server has pushed the new row before answering: a refusal, or a row the replica could not take,
    // is told (the list shows only what the replica holds).
    const std::uint8_t* cree =
        Operations_.CreerUtilisateur(code) ? Base_.UtilisateurLuParCode(code) : nullptr;
    if (cree == nullptr) {
        Refus();
        return false;
    }
    TUtilisateur u = Base_.LireUtilisateur(cree);
    NumeroCree_ = u.Numero;
    // A new user is not a potential administrator.
    if (!u.PeutAdministrer) return true;
    // A second request clears the flag. If it is refused, the refusal is shown but true is still
    // returned, because the user was created.
    u.PeutAdministrer = false;
    if (!Operations_.ModifierUtilisateur(u)) Refus();
    return true;
}

bool TModeleListeUtilisateurs::ValiderNom(int Index, std::string_view Texte) {
    if (Index < 0 || Index >= Nombre() || RefuserSaisie(EColonneUtilisateurs::Nom, Index)) return false;
    // The name is cut to 32 bytes before the comparison, so an over-long entry that matches once
    // cut sends nothing.
    const std::string nom(Texte.substr(0, kLongueurNom));
    if (nom == Ligne(Index).Nom) return false;
    return Envoyer(Index, [&](TUtilisateur& u) { u.Nom = nom; });
}

bool TModeleListeUtilisateurs::ValiderMotDePasse(int Index, std::string_view Texte) {
    if (Index < 0 || Index >= Nombre() || RefuserSaisie(EColonneUtilisateurs::MotDePasse, Index))
        return false;
    std::string texte = MajusculesAdmin(Texte).substr(0, kLongueurMotDePasse);
    if (texte.empty()) texte = Sentinelle();
    // Passwords are compared upper-cased at login: one that differs only by case is the same.
    std::string actuel = Decoder(Ligne(Index).MotDePasseCode);
    // For example, a stored "abc" and a typed "ABC" compare equal, and so do a stored empty
    // password and an empty entry (both become the sentinel); in both cases nothing is sent.
    actuel = actuel.empty() || actuel == Sentinelle() ? Sentinelle() : MajusculesAdmin(actuel);
    if (texte == actuel) return false;
    TMotDePasse m;
    m.EcrireTexte(texte);
    return Envoyer(Index, [&](TUtilisateur& u) { u.MotDePasseCode = m.TexteCode(); });
}

bool TModeleListeUtilisateurs::BasculerAdministrateur(int Index) {
    if (Index < 0 || Index >= Nombre() || RefuserSaisie(EColonneUtilisateurs::Administrateur, Index))
        return false;
    if (!Superviseur_) {
        InformerAdmin(TraductionAdmin("ListeUtilisateursEcrAdminSeulSuperviseurAutoriseAdministrateur"));
        return false;
    }
    const TLigneListeUtilisateurs& l = Ligne(Index);
    // Only removing the right is blocked while the user still administers a server profile;
    // granting it is always sent.
    if (l.PeutAdministrer && Base_.UtilisateurAdministreUnProfil(l.Numero)) {
        InformerAdmin(
            TraductionAdmin("ListeUtilisateursEcrAdminUtilisateurEstAdministrateurDAuMoinsUnServeur"),
            TraductionAdmin("ListeUtilisateursModificationImpossible"));
        return false;
    }
    const bool valeur = !l.PeutAdministrer;
    return Envoyer(Index, [&](TUtilisateur& u) { u.PeutAdministrer = valeur; });
}

bool TModeleListeUtilisateurs::BasculerModifiable(int Index) {
    if (Index < 0 || Index >= Nombre() || RefuserSaisie(EColonneUtilisateurs::Verrou, Index)) return false;
    const bool valeur = !Ligne(Index).MotDePasseModifiable;
    return Envoyer(Index, [&](TUtilisateur& u) { u.MotDePasseModifiable = valeur; });
}

bool TModeleListeUtilisateurs::Supprimer(int Index) {
    if (Index < 0 || Index >= Nombre()) return false;
    // The supervisor's row can never be deleted, whoever is logged in.
    if (EstSuperviseur(Index)) {
        InformerAdmin(TraductionAdmin("ListeUtilisateursImpossibleSupprimerSuperviseur"));
        return false;
    }
    const std::int32_t numero = Ligne(Index).Numero;
    const std::string code = Ligne(Index).Code;
    // Only the supervisor may delete a user who still has assignments.
    if (!Superviseur_) {
        if (UtilisateurAffecte(Base_, Base_.UtilisateurLu(numero))) {
            InformerAdmin(TraductionAdmin("ListeUtilisateursImpossibleSupprimerUtilisateurAffecte"));
            return false;
        }
    }
    if (!ConfirmerAdmin(TraductionAdmin("ListeUtilisateursConfirmerSuppression") + " '" + code + "'?"))
        return false;
    // The question ran a nested loop: the user may have gone meanwhile.
    if (Base_.UtilisateurLu(numero) == nullptr) return false;
    if (Operations_.SupprimerUtilisateur(numero)) return true;
    Refus();
    return false;
}

int TModeleListeUtilisateurs::LigneSuivante(EColonneUtilisateurs Colonne, int Index) const {
    // The search starts just after Index (Index -1 or below starts at row 0) and returns the first
    // row whose cell in that column is empty; for columns other than code, name and password it
    // returns -1 at once.
    for (int i = std::max(Index + 1, 0); i < Nombre(); ++i) {
        const TLigneListeUtilisateurs& l = Ligne(i);
        switch (Colonne) {
            case EColonneUtilisateurs::Code:
                if (l.Code.empty()) return i;
                break;
            case EColonneUtilisateurs::Nom:
                if (l.Nom.empty()) return i;
                break;
            case EColonneUtilisateurs::MotDePasse:
                if (TBaseUtilisateurs::MotDePasseEstVide(l.MotDePasseCode)) return i;
                break;
            default:
                return -1;
        }
    }
    return -1;
}
