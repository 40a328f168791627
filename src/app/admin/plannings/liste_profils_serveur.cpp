/*
 * These are the widget-free rules of the server profile list. The rows are only profile numbers,
 * read again in name order by Actualiser, and every cell accessor rereads its profile by number
 * through Profil, so a row whose profile went away gives empty text, no picture and no background.
 * The rights come from the frame user's row, looked up again on each call through
 * LigneUtilisateur. The Autoriser* questions show their refusals, and each entry checks the same
 * rights again and refuses without a word. An entry edits a copy of the stored record or builds a
 * new one, sends it through IOperationsAdmin and rereads the rows; this code only reads the base,
 * and Envoyer turns a refused request into the "ModificationRefusee" box.
 */
#include "app/admin/plannings/liste_profils_serveur.h"

#include <algorithm>
#include <cctype>
#include <cstring>

#include "app/admin/operations_admin.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "clientserver/userbase/operations_utilisateurs.h"
#include "dataengines/xi/xi.h"
#include "foundation/serialization/texte_court_fixe.h"
#include "i18n/dictionnaire.h"
#include "platform/interface_utilisateur.h"

namespace cs = champs_profil_serveur;

namespace {

// Returns the translation as a value so callers can concatenate it straight into message texts.
std::string TexteCle(const char* Cle) {
    std::string texte;
    Traduire(Cle, texte);
    return texte;
}

// A statement (a refusal, what cannot be done): an information with its one closing button.
void Boite(const std::string& Texte, const std::string& Titre) {
    plateforme::AfficherMessage(1, Texte, Titre, plateforme::GM_InformationOuConfirmation, plateforme::BM_Ok,
                                nullptr, 0, 0, 0, true);
}

// The question before a deletion: a confirmation with Yes and No whose default button, the one Enter
// presses, is No. True for Yes.
bool ConfirmerSuppression(const std::string& Texte, const std::string& Titre) {
    return plateforme::AfficherMessage(1, Texte, Titre, plateforme::GM_Confirmation,
                                       plateforme::BM_Oui | plateforme::BM_Non | plateforme::BM_NonParDefaut,
                                       nullptr, 0, 0, 0, true) == plateforme::MR_Oui;
}

// Trims only spaces and tabs at both ends; an all-blank text gives an empty string, which Nommer
// then refuses. Example: "  Essai " becomes "Essai".
std::string SansBlancsAuxBords(const std::string& Texte) {
    const auto debut = Texte.find_first_not_of(" \t");
    if (debut == std::string::npos) return {};
    const auto fin = Texte.find_last_not_of(" \t");
    return Texte.substr(debut, fin - debut + 1);
}

bool EgalSansCasse(const std::string& A, const std::string& B) {
    // Both characters are cast to unsigned char before toupper, which avoids undefined behaviour
    // on negative chars; texts of different lengths are never equal.
    return A.size() == B.size() && std::equal(A.begin(), A.end(), B.begin(), [](char a, char b) {
               return std::toupper(static_cast<unsigned char>(a)) ==
                      std::toupper(static_cast<unsigned char>(b));
           });
}

}  // namespace

// These are fixed column codes with a gap between "04" and "09"; the trailing empty string is only
// reached for a value outside the enumeration.
const char* NomColonneProfil(EColonneProfil Colonne) {
    switch (Colonne) {
        case EColonneProfil::Etat:
            return "00";
        case EColonneProfil::Nom:
            return "01";
        case EColonneProfil::Base:
            return "02";
        case EColonneProfil::Poste:
            return "03";
        case EColonneProfil::Administrateurs:
            return "04";
        case EColonneProfil::Port:
            return "09";
    }
    return "";
}

TListeProfilsServeur::TListeProfilsServeur(TBaseUtilisateurs& Base, IOperationsAdmin& Operations,
                                           std::int32_t UtilisateurFrame)
    : Base_(Base), Operations_(Operations), UtilisateurFrame_(UtilisateurFrame) {
    // The rows are read in the constructor, so Nombre and Numero are valid as soon as the object
    // exists.
    Actualiser();
}

void TListeProfilsServeur::Actualiser() {
    // The whole row list is replaced, so an index a caller kept from before may now name a
    // different profile.
    Profils_ = ProfilsServeurParNom(Base_, false);
}

std::int32_t TListeProfilsServeur::Numero(int Indice) const {
    // An index outside the rows gives 0, which every caller treats as "no profile". Example: with
    // 4 rows, Numero(4) and Numero(-1) both give 0.
    if (Indice < 0 || Indice >= Nombre()) return 0;
    return Profils_[static_cast<std::size_t>(Indice)];
}

std::optional<TProfilServeurLu> TListeProfilsServeur::Profil(int Indice) const {
    const std::int32_t numero = Numero(Indice);
    // The profile is read from the base on every call and is never cached, so the cells always
    // reflect the current replica.
    if (numero == 0) return std::nullopt;
    return LireProfilServeur(Base_, numero);
}

std::string TListeProfilsServeur::Texte(EColonneProfil Colonne, int Indice) const {
    const auto p = Profil(Indice);
    if (!p) return {};
    switch (Colonne) {
        case EColonneProfil::Etat:
            return {};
        case EColonneProfil::Nom:
            return p->Nom;
        case EColonneProfil::Base:
            // The base column shows only the file name, while the hint shows the full path:
            // "C:\Bases\ESSAI.SMP" is shown as "ESSAI.SMP".
            return NomFichierChemin(p->Chemin);
        case EColonneProfil::Poste:
            return TextePosteProfil(*p);
        case EColonneProfil::Administrateurs:
            return CodesAdministrateursProfil(Base_, p->Numero);
        case EColonneProfil::Port:
            return p->Port;
    }
    return {};
}

std::string TListeProfilsServeur::Hint(EColonneProfil Colonne, int Indice) const {
    const auto p = Profil(Indice);
    if (!p) return {};
    switch (Colonne) {
        case EColonneProfil::Etat:
            // The state hint uses the same order as Image: in service first, then loaded, then not
            // loaded.
            return TexteCle(p->EnService ? "ListeProfilsServeurEslPrincipalPlanningChargeEtBaseEnService"
                            : p->Chargee ? "ListeProfilsServeurEslPrincipalPlanningArrete"
                                         : "ListeProfilsServeurEslPrincipalPlanningNonCharge");
        case EColonneProfil::Base:
            return p->Chemin;
        default:
            return Texte(Colonne, Indice);
    }
}

std::string TListeProfilsServeur::Image(int Indice) const {
    const auto p = Profil(Indice);
    if (!p) return {};
    return p->EnService ? "PlanningPublie" : p->Chargee ? "PlanningCharge" : "PlanningNonCharge";
}

bool TListeProfilsServeur::Italique(int Indice) const {
    const auto p = Profil(Indice);
    return p && p->Chargee;
}

bool TListeProfilsServeur::FondListe(EColonneProfil Colonne, int Indice) const {
    const auto p = Profil(Indice);
    if (!p) return false;
    // A user who exists but is neither the supervisor nor an administrator of the profile gets the
    // whole row in the background colour. With no user, the state alone decides.
    if (UtilisateurExiste() && !UtilisateurEstSuperviseur() && !Administre(p->Numero)) return true;
    const bool admin = Colonne == EColonneProfil::Administrateurs;
    // In service, every column but the administrators' takes the background. Loaded, every column
    // but name, administrators and port takes it. Otherwise only base and host do. For example, a
    // loaded profile gives the pattern 101100 over the columns 00 01 02 03 04 09.
    if (p->EnService) return !admin;
    if (p->Chargee) return !admin && Colonne != EColonneProfil::Nom && Colonne != EColonneProfil::Port;
    return Colonne == EColonneProfil::Base || Colonne == EColonneProfil::Poste;
}

// Rights of the frame's user.

const std::uint8_t* TListeProfilsServeur::LigneUtilisateur() const {
    // A number of 0 means the frame has no user and skips the lookup; otherwise the row comes from
    // the user table by number.
    return UtilisateurFrame_ == 0 ? nullptr : Base_.UtilisateurLu(UtilisateurFrame_);
}

bool TListeProfilsServeur::UtilisateurExiste() const {
    return LigneUtilisateur() != nullptr;
}

bool TListeProfilsServeur::UtilisateurEstSuperviseur() const {
    // The leading :: calls the free function of the same name, which then receives the user's row,
    // possibly nullptr.
    return ::UtilisateurEstSuperviseur(LigneUtilisateur());
}

bool TListeProfilsServeur::Administre(std::int32_t ProfilServeur) const {
    return UtilisateurEstAdministrateurProfilServeur(Base_, LigneUtilisateur(), ProfilServeur);
}

std::string TListeProfilsServeur::CodeUtilisateur() const {
    const std::uint8_t* ligne = LigneUtilisateur();
    if (ligne == nullptr) return {};
    // The code is the 3-character field of the user row. It is empty without a user, which gives
    // the double space in the message "L'utilisateur  …".
    return LireTexteCourtFixe(ligne + champs_utilisateur::Code, 3);
}

void TListeProfilsServeur::Refuser(const char* Cle) const {
    // The refusal text is the translated prefix, the user code and the translated reason, joined
    // by single spaces, with no title.
    Boite(TexteCle("ListeProfilsServeurLUtilisateur") + " " + CodeUtilisateur() + " " + TexteCle(Cle), {});
}

bool TListeProfilsServeur::Envoyer(bool Accepte) const {
    // Every request's result passes through here: a false result shows the refusal box, and the
    // result is returned unchanged.
    if (!Accepte) Boite(TexteCle("ListeProfilsServeurModificationRefusee"), {});
    return Accepte;
}

bool TListeProfilsServeur::PeutCreer() const {
    const std::uint8_t* ligne = LigneUtilisateur();
    // Creation needs a supervisor or a user allowed to administer; without a user both checks
    // receive nullptr.
    return ::UtilisateurEstSuperviseur(ligne) || UtilisateurAutoriseAdministration(ligne);
}

bool TListeProfilsServeur::AutoriserCreation() {
    const bool permis = PeutCreer();
    if (!permis) Refuser("ListeProfilsServeurNetUserUtilisateurNEstPasAdministrateur");
    return permis;
}

bool TListeProfilsServeur::AutoriserModification(EColonneProfil Colonne, int Indice) {
    // The state column is never editable, and the refusal shows no message.
    if (Colonne == EColonneProfil::Etat) return false;
    const std::int32_t numero = Numero(Indice);
    if (numero == 0) return false;
    if (Administre(numero)) return true;
    Refuser("ListeProfilsServeurNEstPasAdministrateurDuServeur");
    return false;
}

bool TListeProfilsServeur::AutoriserSuppression(int Indice) {
    const auto p = Profil(Indice);
    // Deleting a loaded profile is refused silently, unlike a refusal based on rights.
    if (!p || p->Chargee) return false;
    if (Administre(p->Numero)) return true;
    Refuser("ListeProfilsServeurNEstPasAdministrateurDuServeur");
    return false;
}

bool TListeProfilsServeur::SuppressionPossible(const std::vector<int>& Selection) const {
    // The button needs exactly one selected row; an empty or multiple selection disables it.
    if (Selection.size() != 1) return false;
    const auto p = Profil(Selection.front());
    return p && !p->Chargee && Administre(p->Numero);
}

// Entries.

bool TListeProfilsServeur::ModifierLigne(std::int32_t Numero,
                                         const std::function<void(std::uint8_t* Ligne)>& Edition) {
    // The edit works on a local copy of the stored record, so the fields it does not touch are
    // sent as stored and the replica stays unchanged. A profile that has vanished sends nothing
    // and returns false.
    std::uint8_t ligne[kTailleLigneProfilServeur];
    const std::uint8_t* stockee = Base_.ProfilServeurLu(Numero);
    if (stockee == nullptr) return false;
    std::memcpy(ligne, stockee, sizeof ligne);
    Edition(ligne);
    const bool resultat = Envoyer(Operations_.ModifierProfilServeur(ligne));
    // The rows are read again even after a refused request.
    Actualiser();
    return resultat;
}

bool TListeProfilsServeur::NomSaisissable(std::optional<int> Indice) const {
    if (!Indice) return true;
    const auto p = Profil(*Indice);
    return p && !p->EnService;
}

bool TListeProfilsServeur::CreerProfil(const std::string& Nom) {
    std::uint8_t ligne[kTailleLigneProfilServeur];
    // The record starts from the defaults and the name; the port is the one
    // CalculerPortLibreProfilServeur returns when given 49500 (for example 49500 for an empty
    // table).
    InitialiserProfilServeur(ligne);
    EcrireTexteCourtFixe(ligne + cs::Nom, kLongueurNomProfilServeur, Nom);
    const std::uint16_t port = CalculerPortLibreProfilServeur(Base_, kPortProfilServeurParDefaut);
    EcrireTexteCourtFixe(ligne + cs::Port, kLongueurPortProfilServeur, std::to_string(port));
    if (!Envoyer(Operations_.CreerProfilServeur(ligne))) return false;
    // The server pushed the new profile before answering: its creator administers it, unless he is the
    // supervisor, who administers every profile. Both rows read without a position.
    const std::uint8_t* cree = Base_.ProfilServeurLuParNom(Nom);
    if (cree != nullptr && UtilisateurExiste() && !UtilisateurEstSuperviseur()) {
        const std::int32_t profil = ChampI32(cree, cs::Numero);
        const std::string nomAdministration = TexteCle("GroupeUtilisateursAdministration");
        // An empty translation of the group name skips the lookup, and then no assignment is sent.
        // A refused assignment only shows the box; CreerProfil still returns true.
        const std::uint8_t* admin =
            nomAdministration.empty() ? nullptr : Base_.ProfilUtilisateurLuParNom(nomAdministration);
        if (admin != nullptr)
            Envoyer(Operations_.AffecterUtilisateurProfilServeur(
                UtilisateurFrame_, ChampI32(admin, champs_profil_utilisateur::Numero), profil));
    }
    return true;
}

bool TListeProfilsServeur::Nommer(std::optional<int> Indice, const std::string& Nom) {
    std::string nom = SansBlancsAuxBords(Nom);
    // The name is cut after trimming: 40 'x' characters are sent as 32.
    if (nom.size() > static_cast<std::size_t>(kLongueurNomProfilServeur))
        nom.resize(kLongueurNomProfilServeur);
    if (nom.empty() || !NomSaisissable(Indice)) return false;
    const std::int32_t numero = Indice ? Numero(*Indice) : 0;
    // An index outside the rows refuses, just as a missing profile does.
    if (Indice && numero == 0) return false;
    // Nothing a right forbids is ever sent, whoever calls.
    if (Indice ? !Administre(numero) : !PeutCreer()) return false;
    bool doublon = false;
    // A record with the same name counts as a duplicate only when it has another number. For a
    // creation the number is 0, so any existing record with that name is a duplicate.
    if (const std::uint8_t* meme = Base_.ProfilServeurLuParNom(nom)) {
        std::int32_t autre = 0;
        std::memcpy(&autre, meme + cs::Numero, sizeof autre);
        doublon = autre != numero;
    }
    if (doublon) {
        Boite(TexteCle("ListeProfilsServeurEslEditionProfilsServeurNomDejaUtilise"), {});
        return false;
    }
    if (!Indice) {
        const bool cree = CreerProfil(nom);
        // The rows are read again so that the record the server pushed appears as a row.
        Actualiser();
        return cree;
    }
    const auto actuel = Profil(*Indice);
    // The comparison is exact after trimming: "Essai" typed again sends nothing, while "ESSAI"
    // differs and is sent.
    if (!actuel || actuel->Nom == nom) return false;
    return ModifierLigne(
        numero, [&](std::uint8_t* L) { EcrireTexteCourtFixe(L + cs::Nom, kLongueurNomProfilServeur, nom); });
}

bool TListeProfilsServeur::PortSaisissable(int Indice) {
    const auto p = Profil(Indice);
    if (!p) return false;
    if (!p->EnService) return true;
    Boite(TexteCle("ListeProfilsServeurPlanningEnService"), TexteCle("VelEditeModificationImpossible"));
    return false;
}

bool TListeProfilsServeur::ChangerPort(int Indice, const std::string& Port) {
    const auto p = Profil(Indice);
    if (!p || p->EnService || !Administre(p->Numero)) return false;
    std::string port;
    // Every space is removed, not only those at the edges: " 49 310 " becomes "49310".
    for (char c : Port)
        if (c != ' ') port += c;
    if (port.size() > static_cast<std::size_t>(kLongueurPortProfilServeur))
        port.resize(kLongueurPortProfilServeur);
    if (port.empty() || port == p->Port) return false;
    // Parcourir yields true as soon as another profile's port, read over its 30 characters, equals
    // the new one with case ignored.
    const bool doublon = Base_.Parcourir(TTableUtilisateurs::ProfilsServeur, [&](const std::uint8_t* L) {
        std::int32_t autre = 0;
        std::memcpy(&autre, L + cs::Numero, sizeof autre);
        return autre != p->Numero && EgalSansCasse(LireTexteCourtFixe(L + cs::Port, 30), port);
    });
    if (doublon) {
        Boite(TexteCle("ListeProfilsServeurEslEditionProfilsServeurPortTCPDejaUtilise"), {});
        return false;
    }
    return ModifierLigne(p->Numero, [&](std::uint8_t* L) {
        EcrireTexteCourtFixe(L + cs::Port, kLongueurPortProfilServeur, port);
    });
}

bool TListeProfilsServeur::DetacherPoste(int Indice) {
    const auto p = Profil(Indice);
    if (!p || !Administre(p->Numero)) return false;
    const std::string titre = TexteCle("ListeProfilsServeurEslPrincipalImpossibleModiferPoste");
    // A loaded profile is refused before the host is even looked at.
    if (p->Chargee) {
        Boite(TexteCle("ListeProfilsServeurPlanningCharge"), TexteCle("VelEditeModificationImpossible"));
        return false;
    }
    const std::string explication = TexteCle("ListeProfilsServeurEslPrincipalExplicationsPosteAssocie");
    if (!p->AvecPoste()) {
        Boite(explication, titre);
        return false;
    }
    if (!ConfirmerSuppression(
            explication + " " + TexteCle("ListeProfilsServeurEslPrincipalVoulezVousSupprimer"), titre))
        return false;
    // Only the host name and the 16-byte address block are zeroed; the port and the other fields
    // keep their stored values.
    return ModifierLigne(p->Numero, [](std::uint8_t* L) {
        std::memset(L + cs::Poste, 0, 31);
        std::memset(L + cs::Adresse, 0, 16);
    });
}

bool TListeProfilsServeur::Supprimer(int Indice) {
    const auto p = Profil(Indice);
    if (!p || !Administre(p->Numero)) return false;
    if (p->Chargee) {
        Boite(TexteCle("ListeProfilsServeurImpossibleSupprimerProfilUtilise"), {});
        return false;
    }
    if (!ConfirmerSuppression(TexteCle("ListeProfilsServeurConfirmezSuppressionDuServeurSelectionne"), {}))
        return false;
    const bool resultat =
        Envoyer(Base_.ProfilServeurLu(p->Numero) != nullptr && Operations_.SupprimerProfilServeur(p->Numero));
    // The row stays in the list until the server's order removes the profile.
    Actualiser();
    return resultat;
}
