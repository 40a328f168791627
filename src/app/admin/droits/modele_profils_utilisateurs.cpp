/*
 * The model behind the user-profiles frame. It keeps a copy of the replica's profile rows sorted
 * by name, the selected profile's number and the category of rights shown. It turns each edit (a
 * right, the disconnection flag, the delay, the name, the kind, a deletion) into a whole profile
 * row sent to the server through IOperationsAdmin. Actualiser must run before the other reads: it
 * rebuilds Lignes_ and Superviseur_. Each edit copies the stored row with LireLigne, changes one
 * field and sends the copy; nothing here writes the replica, so what is shown changes only after
 * the server's order and the next Actualiser.
 */
#include "app/admin/droits/modele_profils_utilisateurs.h"

#include <algorithm>
#include <cstring>

#include "app/admin/frame_affichage.h"
#include "app/admin/operations_admin.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "dataengines/xi/xi.h"
#include "foundation/serialization/texte_court_fixe.h"
#include "i18n/dictionnaire.h"
#include "platform/interface_utilisateur.h"

namespace cpu = champs_profil_utilisateur;

namespace {

// The name field holds this many bytes; SaisirNom trims a typed name, then cuts it to this length.
constexpr std::size_t kLongueurNomProfil = 32;

// Only ASCII A to Z are folded; any other byte, such as an accented letter, stays as it is and
// compares by its value.
char MinusculeProfil(char C) {
    return (C >= 'A' && C <= 'Z') ? static_cast<char>(C - 'A' + 'a') : C;
}

// Names of different lengths never match, so "Admin" and "admin " differ.
bool MemesNomsProfil(std::string_view A, std::string_view B) {
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char x, char y) {
               return MinusculeProfil(x) == MinusculeProfil(y);
           });
}

// Only spaces and tabs at either end go; inner ones stay, so "  Saisie notes\t" gives "Saisie
// notes".
std::string_view SansEspacesProfil(std::string_view T) {
    while (!T.empty() && (T.front() == ' ' || T.front() == '\t'))
        T.remove_prefix(1);
    while (!T.empty() && (T.back() == ' ' || T.back() == '\t'))
        T.remove_suffix(1);
    return T;
}

void InformerProfils(const std::string& Texte) {
    plateforme::AfficherMessage(1, Texte, TexteProfils("VelConstProfils_dutilisation2"),
                                plateforme::GM_Information, plateforme::BM_Ok);
}

// A Yes / No question; before a deletion its default button, the one Enter presses, is No.
bool DemanderProfils(const std::string& Texte, bool Suppression = false) {
    // Only a Yes answer gives true; any other result counts as No.
    return plateforme::AfficherMessage(
               1, Texte, TexteProfils("VelConstProfils_dutilisation2"), plateforme::GM_Confirmation,
               plateforme::BM_Oui | plateforme::BM_Non | (Suppression ? plateforme::BM_NonParDefaut : 0u)) ==
           plateforme::MR_Oui;
}

}  // namespace

std::string TexteProfils(const char* Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return texte;
}

TModeleProfilsUtilisateurs::TModeleProfilsUtilisateurs(TBaseUtilisateurs& Base, IOperationsAdmin& Operations,
                                                       IEcranPrincipal& Ecran)
    : Base_(Base), Operations_(Operations), Ecran_(Ecran) {}

void TModeleProfilsUtilisateurs::Actualiser() {
    // Recomputed on each call from the connected user's code compared without case; it lets
    // Modifiable accept profiles that are already assigned.
    Superviseur_ = MemesNomsProfil(Ecran_.UtilisateurConnecte(), kCodeSuperviseur);
    Lignes_.clear();
    // The callback returns false for every row, so every profile row is visited.
    Base_.Parcourir(TTableUtilisateurs::ProfilsUtilisateurs, [&](const std::uint8_t* l) {
        TLigneProfilUtilisateur p;
        p.Numero = octets_le::LireI32(l + cpu::Numero);
        p.Nom = LireTexteCourtFixe(l + cpu::Nom, kLongueurNomProfil);
        p.Genre = l[cpu::Genre];
        Lignes_.push_back(std::move(p));
        return false;
    });
    // The sort is stable, so names equal but for case, such as "saisie" and "Saisie", keep their
    // replica order.
    std::stable_sort(Lignes_.begin(), Lignes_.end(), [](const auto& a, const auto& b) {
        return std::lexicographical_compare(
            a.Nom.begin(), a.Nom.end(), b.Nom.begin(), b.Nom.end(),
            [](char x, char y) { return MinusculeProfil(x) < MinusculeProfil(y); });
    });
    // A selected profile that has left the replica, for instance one deleted by the server, leaves
    // nothing selected.
    if (Profil(Selection_) == nullptr) Selection_ = 0;
}

// Linear search; -1 when absent. The frame's rows sit two further down, after the header and the
// creation line.
int TModeleProfilsUtilisateurs::IndiceProfil(std::int32_t Numero) const {
    for (std::size_t i = 0; i < Lignes_.size(); ++i)
        if (Lignes_[i].Numero == Numero) return static_cast<int>(i);
    return -1;
}

const TLigneProfilUtilisateur* TModeleProfilsUtilisateurs::Profil(std::int32_t Numero) const {
    // Number 0 means no profile and is never searched for.
    const int i = Numero == 0 ? -1 : IndiceProfil(Numero);
    return i < 0 ? nullptr : &Lignes_[static_cast<std::size_t>(i)];
}

void TModeleProfilsUtilisateurs::SelectionnerProfil(std::int32_t Numero) {
    Selection_ = Profil(Numero) != nullptr ? Numero : 0;
    // An unknown number selects nothing. The category is kept when the new profile's family also
    // lists it; otherwise the family's default is taken.
    if (Selection_ != 0 && LigneCategorie(SelectionConsultation(), Categorie_) < 0) CategorieParDefaut();
}

void TModeleProfilsUtilisateurs::CategorieParDefaut() {
    // Consultation profiles start on the subjects, the others on the general rights.
    Categorie_ = SelectionConsultation() ? TCategorieDroits::Matieres : TCategorieDroits::Generalites;
}

bool TModeleProfilsUtilisateurs::SelectionConsultation() const {
    const TLigneProfilUtilisateur* p = Selectionne();
    return p != nullptr && GenreEstConsultation(p->Genre);
}

int TModeleProfilsUtilisateurs::LigneCategorieCourante() const {
    return LigneCategorie(SelectionConsultation(), Categorie_);
}

void TModeleProfilsUtilisateurs::SelectionnerLigneCategorie(int Ligne) {
    const auto lignes = CategoriesDroits(SelectionConsultation());
    // A row outside the current family's categories leaves the category unchanged.
    if (Ligne >= 0 && static_cast<std::size_t>(Ligne) < lignes.size())
        Categorie_ = lignes[static_cast<std::size_t>(Ligne)].Categorie;
}

int TModeleProfilsUtilisateurs::GroupeAffiche() const {
    if (Selectionne() == nullptr) return -1;
    return GroupeCategorie(SelectionConsultation(), Categorie_);
}

std::string TModeleProfilsUtilisateurs::NomGenre(std::uint8_t Genre) {
    if (Genre == kGenreProfilAdministration) return TexteProfils("ListeProfilsUtilisateursAdmin");
    if (Genre == kGenreProfilModification) return TexteProfils("ListeProfilsUtilisateursModif");
    return TexteProfils("ListeProfilsUtilisateursCons");
}

std::string TModeleProfilsUtilisateurs::TitreDetails() const {
    const TLigneProfilUtilisateur* p = Selectionne();
    // The title starts with a space in both cases, as the frame shows it.
    std::string titre(1, ' ');
    if (p == nullptr) return titre.append(TexteProfils("EcrProfilsUtilisateursAutorisationsProfil"));
    titre.append(TexteProfils("EcrProfilsUtilisateursAutorisationsDuProfil")).append(" \"").append(p->Nom);
    titre.append("\" - ").append(TexteProfils("VelConstType1")).append(" ").append(NomGenre(p->Genre));
    return titre;
}

bool TModeleProfilsUtilisateurs::EstAffecte(std::int32_t Numero) const {
    // True as soon as an assignment row names this profile number.
    return Base_.Parcourir(TTableUtilisateurs::Affectations, [&](const std::uint8_t* l) {
        return octets_le::LireI32(l + champs_affectation::ProfilUtilisateur) == Numero;
    });
}

bool TModeleProfilsUtilisateurs::Modifiable(std::int32_t Numero) const {
    const TLigneProfilUtilisateur* p = Profil(Numero);
    // The administration profile is never modifiable; any other one only for the supervisor or
    // while no assignment uses it.
    if (p == nullptr || p->Genre == kGenreProfilAdministration) return false;
    return Superviseur_ || !EstAffecte(Numero);
}

bool TModeleProfilsUtilisateurs::ProfilModifiable() const {
    return Modifiable(Selection_);
}

std::string TModeleProfilsUtilisateurs::RaisonNonModifiable() const {
    const TLigneProfilUtilisateur* p = Profil(Selection_);
    // Empty when nothing is selected or the profile may be changed.
    if (p == nullptr || Modifiable(Selection_)) return {};
    // The texts of the refusals a change of such a profile gets.
    return TexteProfils(p->Genre == kGenreProfilAdministration
                            ? "ListeProfilsUtilisateursImpossibleModifierGroupeAministrateur"
                            : "ListeProfilsUtilisateursImpossibleModifierGroupeUtilise");
}

bool TModeleProfilsUtilisateurs::LireLigne(std::int32_t Numero, std::uint8_t* Ligne80) const {
    // Copies the whole stored row, kTailleProfilUtilisateur bytes, so the caller's buffer must
    // hold that many; number 0 and unknown numbers copy nothing and give false.
    const std::uint8_t* stockee = Numero == 0 ? nullptr : Base_.ProfilUtilisateurLu(Numero);
    if (stockee == nullptr) return false;
    std::memcpy(Ligne80, stockee, kTailleProfilUtilisateur);
    return true;
}

TypeBooleensAutorisations TModeleProfilsUtilisateurs::Droits() const {
    // All zero when nothing is selected or the row is not in the replica.
    TypeBooleensAutorisations b{};
    if (Selectionne() == nullptr) return b;
    if (const std::uint8_t* profil = Base_.ProfilUtilisateurLu(Selection_))
        LireAutorisationsProfil(profil, b);
    return b;
}

bool TModeleProfilsUtilisateurs::CaseCochee(int Element) const {
    const auto elements = ElementsDroits();
    if (Element < 0 || static_cast<std::size_t>(Element) >= elements.size()) return false;
    const int index = elements[static_cast<std::size_t>(Element)].Index;
    // Elements with a negative Index carry no right and always read unchecked.
    return index >= 0 && Droits()[static_cast<std::size_t>(index)] != 0;
}

bool TModeleProfilsUtilisateurs::CaseActive(int Element) const {
    const auto elements = ElementsDroits();
    if (Element < 0 || static_cast<std::size_t>(Element) >= elements.size()) return false;
    const TElementDroits& e = elements[static_cast<std::size_t>(Element)];
    if (e.Index < 0 || !ProfilModifiable()) return false;
    // A box named as dependent stays disabled while its master right is off in the stored row.
    for (const TDependanceDroit& d : DependancesDroits())
        if (std::strcmp(d.Case, e.Nom) == 0 && Droits()[static_cast<std::size_t>(d.Maitre)] == 0)
            return false;
    return true;
}

bool TModeleProfilsUtilisateurs::Envoyer(const std::uint8_t* Ligne80) {
    if (Operations_.ModifierProfilUtilisateur(Ligne80)) return true;
    InformerProfils(TexteProfils("EcrListeProfilsUtilisateursModificationRefusee"));
    return false;
}

bool TModeleProfilsUtilisateurs::CliquerDroit(int Index, bool Coche) {
    // An out-of-range index or an unmodifiable profile sends nothing.
    if (Index < 0 || Index >= kNombreBooleensAutorisations || !ProfilModifiable()) return false;
    // A box of this right that is enabled (a right shown by two boxes is enabled in both or neither).
    const auto elements = ElementsDroits();
    bool active = false;
    // Only boxes of the groups of the selected profile's family count; the first matching box
    // decides, since both boxes of one right are enabled alike.
    for (std::size_t i = 0; i < elements.size() && !active; ++i)
        if (elements[i].Index == Index &&
            GroupesDroits()[static_cast<std::size_t>(elements[i].Groupe)].Consultation ==
                SelectionConsultation())
            active = CaseActive(static_cast<int>(i));
    if (!active) return false;
    TypeBooleensAutorisations b = Droits();
    b[static_cast<std::size_t>(Index)] = Coche ? 1 : 0;
    // Clearing a right also clears every right that depends on it, in the same row: unchecking the
    // exclusive use unchecks the automatic placement.
    if (!Coche)
        for (const TDependanceDroit& d : DependancesDroits())
            if (d.Maitre == Index) b[static_cast<std::size_t>(d.Droit)] = 0;
    std::uint8_t ligne[kTailleProfilUtilisateur];
    if (!LireLigne(Selection_, ligne)) return false;
    TypeEnsembleAutorisations e{};
    // The booleans are packed back into the stored set, then copied over the row's rights field.
    BooleensVersAutorisations(b, e);
    std::memcpy(ligne + cpu::Droits, e.data(), e.size());
    return Envoyer(ligne);
}

bool TModeleProfilsUtilisateurs::Deconnexion() const {
    std::uint8_t ligne[kTailleProfilUtilisateur];
    return LireLigne(Selection_, ligne) && ligne[cpu::Deconnexion] != 0;
}

std::int32_t TModeleProfilsUtilisateurs::DelaiSecondes() const {
    std::uint8_t ligne[kTailleProfilUtilisateur];
    return LireLigne(Selection_, ligne) ? octets_le::LireI32(ligne + cpu::Delai) : 0;
}

bool TModeleProfilsUtilisateurs::BasculerDeconnexion() {
    std::uint8_t ligne[kTailleProfilUtilisateur];
    if (!ProfilModifiable() || !LireLigne(Selection_, ligne)) return false;
    // Any non-zero flag becomes 0, and 0 becomes 1.
    ligne[cpu::Deconnexion] = ligne[cpu::Deconnexion] != 0 ? 0 : 1;
    return Envoyer(ligne);
}

bool TModeleProfilsUtilisateurs::SaisirDelai(std::string_view Texte) {
    std::uint8_t ligne[kTailleProfilUtilisateur];
    if (!ProfilModifiable() || !LireLigne(Selection_, ligne)) return false;
    const std::int32_t precedent = octets_le::LireI32(ligne + cpu::Delai);
    // The typed minutes become seconds ("90" gives 5400). When the result equals the stored delay
    // nothing is sent, which is what happens for text that yields no new delay.
    const std::int32_t delai = DelaiSaisiEnSecondes(Texte, precedent);
    if (delai == precedent) return false;
    octets_le::EcrireI32(ligne + cpu::Delai, delai);
    return Envoyer(ligne);
}

bool TModeleProfilsUtilisateurs::RequeteModification(std::int32_t Numero) {
    const TLigneProfilUtilisateur* p = Profil(Numero);
    // Number 0, the creation line, is accepted; any other unknown number is refused without a
    // message.
    if (p == nullptr) return Numero == 0;
    if (p->Genre == kGenreProfilAdministration) {
        InformerProfils(TexteProfils("ListeProfilsUtilisateursImpossibleModifierGroupeAministrateur"));
        return false;
    }
    // The same rule as Modifiable, but each refusal is told to the user.
    if (!Superviseur_ && EstAffecte(Numero)) {
        InformerProfils(TexteProfils("ListeProfilsUtilisateursImpossibleModifierGroupeUtilise"));
        return false;
    }
    return true;
}

bool TModeleProfilsUtilisateurs::SaisirNom(std::int32_t Numero, std::string_view Nom) {
    std::string nom(SansEspacesProfil(Nom).substr(0, kLongueurNomProfil));
    if (nom.empty()) return false;
    // A creation, number 0, needs no modifiable profile; a rename does.
    if (Numero != 0 && !Modifiable(Numero)) return false;
    const std::uint8_t* homonyme = Base_.ProfilUtilisateurLuParNom(nom);
    // A profile found with the same name refuses the entry, unless it is the very profile being
    // renamed.
    if (homonyme != nullptr && octets_le::LireI32(homonyme + cpu::Numero) != Numero) {
        InformerProfils(TexteProfils("EcrAdminGroupeDejaExistant"));
        return false;
    }
    if (Numero == 0) {
        // A creation sends only the name; the server makes the row.
        if (Operations_.CreerProfilUtilisateur(nom)) return true;
        InformerProfils(TexteProfils("EcrListeProfilsUtilisateursModificationRefusee"));
        return false;
    }
    std::uint8_t ligne[kTailleProfilUtilisateur];
    if (!LireLigne(Numero, ligne)) return false;
    // A name equal to the stored one sends nothing and gives false.
    if (LireTexteCourtFixe(ligne + cpu::Nom, kLongueurNomProfil) == nom) return false;
    EcrireTexteCourtFixe(ligne + cpu::Nom, kLongueurNomProfil, nom);
    return Envoyer(ligne);
}

bool TModeleProfilsUtilisateurs::ChangerGenre(std::int32_t Numero) {
    if (!Modifiable(Numero)) return false;
    if (!DemanderProfils(TexteProfils("EcrListeProfilsUtilisateursConfirmerModification"))) return false;
    std::uint8_t ligne[kTailleProfilUtilisateur];
    if (!LireLigne(Numero, ligne)) return false;
    // Consultation becomes modification and any other kind becomes consultation; Modifiable has
    // already refused the administration kind.
    ligne[cpu::Genre] =
        GenreEstConsultation(ligne[cpu::Genre]) ? kGenreProfilModification : kGenreProfilConsultation;
    if (!Envoyer(ligne)) return false;
    // The first category of the new family.
    Categorie_ = CategoriesDroits(GenreEstConsultation(ligne[cpu::Genre]))[0].Categorie;
    return true;
}

std::string TModeleProfilsUtilisateurs::QuestionSuppression(std::int32_t Numero) {
    const TLigneProfilUtilisateur* p = Profil(Numero);
    const std::string nom = p != nullptr ? p->Nom : std::string();
    // An assigned profile gets a two-part question, joined by CR LF.
    if (EstAffecte(Numero))
        return TexteProfils("ListeProfilsUtilisateursConfirmerSuppression2") + " '" + nom + "'.\r\n" +
               TexteProfils("ListeProfilsUtilisateursConfirmerSuppression3");
    return TexteProfils("ListeProfilsUtilisateursConfirmerSuppression") + " '" + nom + "'?";
}

bool TModeleProfilsUtilisateurs::Supprimer(std::int32_t Numero) {
    // RequeteModification accepts 0 for the creation line, so 0 is refused here separately.
    if (!RequeteModification(Numero) || Numero == 0) return false;
    if (!DemanderProfils(QuestionSuppression(Numero), true)) return false;
    // The deletion is of the table's current row.
    if (!Base_.ChercherProfilUtilisateurParNumero(Numero)) return false;
    if (!Operations_.SupprimerProfilUtilisateur()) {
        InformerProfils(TexteProfils("EcrListeProfilsUtilisateursModificationRefusee"));
        return false;
    }
    // The selection is dropped at once, before the server's order reaches the replica.
    Selection_ = 0;
    return true;
}
