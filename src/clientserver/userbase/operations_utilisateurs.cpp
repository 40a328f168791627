/*
 * Sends the user-base changes (users, user profiles, server profiles, assignments) over a
 * registered TCP connection and answers rights queries from the base's rows. One shared state
 * holds the connection, the operation user code and the connected server-profile number; setters
 * fill it and ReinitialiserOperationsUtilisateurs restores its defaults. Every send goes through
 * ClientBaseUtilisateur, so nothing leaves without an active connection. Creations send first,
 * then position the matching table on the number the server answered. Queries that search through
 * current rows wrap their moves in TSauvegarde so the tables end where they started.
 */
#include "clientserver/userbase/operations_utilisateurs.h"

#include <algorithm>
#include <cstring>
#include <set>

#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/transport/adresse_ip.h"
#include "clientserver/transport/communication_tcp_client.h"
#include "dataengines/xi/xi.h"
#include "foundation/text/majuscules_ascii.h"
#include "platform/network/reseau_ipv4.h"

namespace {

namespace cu = champs_utilisateur;
namespace cp = champs_profil_utilisateur;
namespace cs = champs_profil_serveur;
namespace ca = champs_affectation;

// Its default values are exactly what ReinitialiserOperationsUtilisateurs restores: no connection,
// the operation code kCodeSuperviseur, profile 0.
struct TEtatOperations {
    TCommunicationTcpClient* Communication = nullptr;
    std::string CodeOperation{kCodeSuperviseur};
    std::int32_t ProfilServeurConnecte = 0;
};

// Built on first use and shared by every function here; each setter overwrites one field.
TEtatOperations& Etat() {
    static TEtatOperations etat;
    return etat;
}

// An empty code when the users table has no current row (number 0). Otherwise the first 3
// characters, upper-cased in ASCII, so a lower-case code still matches the fixed codes.
std::string CodeCourant(TBaseUtilisateurs& Base) {
    if (XiNumeroCourant(Base.Utilisateurs()) == 0) return {};
    return MajusculesAscii(LireChaineCourte(Base.Utilisateurs() + cu::Code, 3));
}

// Saves the current rows of the tables a query walks and restores them when it ends.
class TSauvegarde {
  public:
    // Saves each table's position in the order given, so the enclosing query can move those tables
    // freely.
    explicit TSauvegarde(std::initializer_list<void*> Tables) : tables_(Tables) {
        for (void* t : tables_)
            XiSauverPointeur(t);
    }
    // Restores in the reverse order of saving, on every way out of the enclosing query, early
    // returns included.
    ~TSauvegarde() {
        for (auto it = tables_.rbegin(); it != tables_.rend(); ++it)
            XiRestaurerPointeur(*it);
    }
    TSauvegarde(const TSauvegarde&) = delete;
    TSauvegarde& operator=(const TSauvegarde&) = delete;

  private:
    std::vector<void*> tables_;
};

// The kind of the user profile through which the user reaches the server profile (kGenreProfilAucun when
// no assignment with an existing user profile does). Moves the assignment and user-profile tables.
std::uint8_t GenreAffectation(TBaseUtilisateurs& Base, std::int32_t Utilisateur, std::int32_t ProfilServeur) {
    // Callers wrap this in TSauvegarde over the assignment and user-profile tables, since both
    // searches leave those tables on the rows they found.
    if (!Base.ChercherAffectationUtilisateur(Utilisateur, ProfilServeur)) return kGenreProfilAucun;
    if (!Base.ChercherProfilUtilisateurParNumero(ChampI32(Base.Affectations(), ca::ProfilUtilisateur)))
        return kGenreProfilAucun;
    // The kind is read from the user-profile row that the second search left current.
    return Base.ProfilsUtilisateurs()[cp::Genre];
}

// Positions the table on the number the server returned, through the member given. The answer is
// true whatever the positioning finds, so a creation counts as done once the server has answered.
bool Numero(std::uint32_t n, TBaseUtilisateurs& Base, bool (TBaseUtilisateurs::*Positionner)(std::int32_t)) {
    (Base.*Positionner)(static_cast<std::int32_t>(n));
    return true;
}

}  // namespace

void DefinirCommunicationBaseUtilisateur(TCommunicationTcpClient* Communication) {
    // Only stores the pointer; whether it may be used is decided at each send by
    // ClientBaseUtilisateur.
    Etat().Communication = Communication;
}

TCommunicationTcpClient* ClientBaseUtilisateur() {
    TCommunicationTcpClient* c = Etat().Communication;
    // Answers nullptr both when none is registered and when the registered one is not active, so
    // every operation below returns false without sending.
    return c != nullptr && c->Actif() ? c : nullptr;
}

void DefinirCodeUtilisateurOperation(std::string_view Code) {
    // Only the first 3 characters are kept: "ABCD" is stored as "ABC".
    Etat().CodeOperation = std::string(Code.substr(0, 3));
}
std::string CodeUtilisateurOperation() {
    return Etat().CodeOperation;
}
void DefinirProfilServeurConnecte(std::int32_t Numero) {
    Etat().ProfilServeurConnecte = Numero;
}
std::int32_t ProfilServeurConnecte() {
    return Etat().ProfilServeurConnecte;
}
void ReinitialiserOperationsUtilisateurs() {
    Etat() = TEtatOperations{};
}

// Operations.

bool CreerUtilisateur(TBaseUtilisateurs& Base, std::string_view Code) {
    std::uint32_t n = 0;
    // The number is written to n only when the server accepts the creation; the users table is
    // then positioned on it.
    if (!EnvoyerCreationUtilisateur(Code, &n)) return false;
    return Numero(n, Base, &TBaseUtilisateurs::ChercherUtilisateurParNumero);
}

bool EnvoyerCreationUtilisateur(std::string_view Code, std::uint32_t* Numero) {
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    std::uint32_t n = 0;
    // Numero may be nullptr when the caller wants no number.
    if (c == nullptr || !c->CreerUtilisateur(Code, true, &n)) return false;
    if (Numero != nullptr) *Numero = n;
    return true;
}

bool ModifierUtilisateur(const TUtilisateur& Utilisateur) {
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    return c != nullptr &&
           c->ModifierUtilisateur(TBaseUtilisateurs::SerialiserUtilisateurCrypte(Utilisateur), true);
}

bool SupprimerUtilisateur(TBaseUtilisateurs& Base) {
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    // Deletes the current user; with no current row (number 0) nothing is sent and the answer is
    // false.
    if (c == nullptr || XiNumeroCourant(Base.Utilisateurs()) == 0) return false;
    return c->SupprimerUtilisateur(static_cast<std::uint32_t>(ChampI32(Base.Utilisateurs(), cu::Numero)),
                                   true);
}

bool SupprimerUtilisateur(TBaseUtilisateurs& Base, std::int32_t Numero) {
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    // Deletes by number, and only a user the base holds (UtilisateurLu non-null); an unknown
    // number sends nothing.
    if (c == nullptr || Base.UtilisateurLu(Numero) == nullptr) return false;
    return c->SupprimerUtilisateur(static_cast<std::uint32_t>(Numero), true);
}

bool CreerProfilUtilisateur(TBaseUtilisateurs& Base, std::string_view Nom) {
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    std::uint32_t n = 0;
    // Follows the same pattern as CreerUtilisateur, inline: send, then position the user-profile
    // table on the returned number.
    if (c == nullptr || !c->CreerProfilUtilisateur(Nom, true, &n)) return false;
    return Numero(n, Base, &TBaseUtilisateurs::ChercherProfilUtilisateurParNumero);
}

bool ModifierProfilUtilisateur(const std::uint8_t* Ligne80) {
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    return c != nullptr &&
           c->ModifierProfilUtilisateur(TBaseUtilisateurs::SerialiserProfilUtilisateurCrypte(Ligne80), true);
}

bool SupprimerProfilUtilisateur(TBaseUtilisateurs& Base) {
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    // Deletes the current user profile; with no current row nothing is sent.
    if (c == nullptr || XiNumeroCourant(Base.ProfilsUtilisateurs()) == 0) return false;
    return c->SupprimerProfilUtilisateur(
        static_cast<std::uint32_t>(ChampI32(Base.ProfilsUtilisateurs(), cp::Numero)), true);
}

bool CreerProfilServeur(TBaseUtilisateurs& Base, const std::uint8_t* Ligne664) {
    std::uint32_t n = 0;
    if (!EnvoyerCreationProfilServeur(Ligne664, &n)) return false;
    // Server profiles are positioned through PositionnerProfilServeur rather than a search by
    // number.
    return Numero(n, Base, &TBaseUtilisateurs::PositionnerProfilServeur);
}

bool EnvoyerCreationProfilServeur(const std::uint8_t* Ligne664, std::uint32_t* Numero) {
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    std::uint32_t n = 0;
    if (c == nullptr || !c->CreerProfilServeur(Ligne664, true, &n)) return false;
    if (Numero != nullptr) *Numero = n;
    return true;
}

bool ModifierProfilServeur(TBaseUtilisateurs& Base, const std::uint8_t* Ligne664) {
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    if (c == nullptr) return false;
    // Works on a copy, so the caller's row stays as edited. When the base already holds a server
    // profile with that row's number, PreparerProfilServeur merges the stored settings into the
    // copy before it is sent. A number the base lacks sends the row unchanged.
    std::uint8_t edite[kTailleLigneProfilServeur];
    std::memcpy(edite, Ligne664, sizeof edite);
    if (const std::uint8_t* stocke = Base.ProfilServeurLu(ChampI32(Ligne664, cs::Numero)))
        PreparerProfilServeur(stocke, edite, AdresseIPv4HoteLocal());
    return c->ModifierProfilServeur(edite, true);
}

bool SupprimerProfilServeur(TBaseUtilisateurs& Base) {
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    if (c == nullptr || XiNumeroCourant(Base.ProfilsServeur()) == 0) return false;
    // Deletes the current server profile; with no current row nothing is sent.
    return c->SupprimerProfilServeur(static_cast<std::uint32_t>(ChampI32(Base.ProfilsServeur(), cs::Numero)),
                                     true);
}

bool SupprimerProfilServeur(TBaseUtilisateurs& Base, std::int32_t Numero) {
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    // Deletes by number, and only a server profile the base holds.
    if (c == nullptr || Base.ProfilServeurLu(Numero) == nullptr) return false;
    return c->SupprimerProfilServeur(static_cast<std::uint32_t>(Numero), true);
}

bool CreerAffectationUtilisateur(TBaseUtilisateurs& Base, const std::uint8_t* Ligne20) {
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    std::uint32_t n = 0;
    if (c == nullptr || !c->CreerAffectation(Ligne20, true, &n)) return false;
    // The buffer is cleared and only the returned number is written into it, so the search with
    // key 1 starts from a row holding nothing else.
    std::memset(Base.Affectations(), 0, kTailleAffectation);
    octets_le::EcrireU32(Base.Affectations() + ca::Numero, n);
    XiChercherParCle(Base.Affectations(), 1);
    // When the search status is not 1, the table is read at number 0 instead; the answer is true
    // either way.
    if (XiStatut != 1) XiLireNumero(Base.Affectations(), 0);
    return true;
}

bool ModifierAffectationUtilisateur(const std::uint8_t* Ligne20) {
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    return c != nullptr && c->ModifierAffectation(Ligne20, true);
}

bool SupprimerAffectationUtilisateur(TBaseUtilisateurs& Base) {
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    if (c == nullptr || XiNumeroCourant(Base.Affectations()) == 0) return false;
    // Deletes the current assignment; with no current row nothing is sent.
    return c->SupprimerAffectation(static_cast<std::uint32_t>(ChampI32(Base.Affectations(), ca::Numero)),
                                   true);
}

bool SupprimerAffectationUtilisateur(TBaseUtilisateurs& Base, std::int32_t Numero) {
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    // Deletes by number, and only an assignment the base holds (LigneLue).
    if (c == nullptr || Base.LigneLue(TTableUtilisateurs::Affectations, Numero) == nullptr) return false;
    return c->SupprimerAffectation(static_cast<std::uint32_t>(Numero), true);
}

bool AffecterUtilisateurProfilServeur(TBaseUtilisateurs& Base, std::int32_t Utilisateur,
                                      std::int32_t ProfilUtilisateur, std::int32_t ProfilServeur) {
    std::uint8_t ligne[kTailleAffectation];
    // An existing assignment of this user on this server profile is modified, not duplicated. If
    // it already names this user profile, nothing is sent and the answer is true; otherwise a copy
    // with only the user profile replaced is sent.
    if (const std::uint8_t* stockee = Base.AffectationLue(Utilisateur, ProfilServeur)) {
        if (ChampI32(stockee, ca::ProfilUtilisateur) == ProfilUtilisateur) return true;
        std::memcpy(ligne, stockee, sizeof ligne);
        octets_le::EcrireI32(ligne + ca::ProfilUtilisateur, ProfilUtilisateur);
        return ModifierAffectationUtilisateur(ligne);
    }
    // With no assignment yet, a zeroed row holding the three numbers and Recu set to 1 is sent as
    // a creation.
    std::memset(ligne, 0, sizeof ligne);
    octets_le::EcrireI32(ligne + ca::ProfilServeur, ProfilServeur);
    octets_le::EcrireI32(ligne + ca::ProfilUtilisateur, ProfilUtilisateur);
    octets_le::EcrireI32(ligne + ca::Utilisateur, Utilisateur);
    ligne[ca::Recu] = 1;
    // The creation is sent without positioning the assignments on the new row.
    TCommunicationTcpClient* c = ClientBaseUtilisateur();
    std::uint32_t n = 0;
    return c != nullptr && c->CreerAffectation(ligne, true, &n);
}

// New rows.

void InitialiserProfilUtilisateur(std::uint8_t* Ligne80) {
    // Every field not set below stays zero.
    std::memset(Ligne80, 0, kTailleProfilUtilisateur);
    Ligne80[cp::Genre] = kGenreProfilModification;
    std::memset(Ligne80 + cp::Droits, 0xFF, 32);
    // Writing 0xFE over the 0xFF fill clears only the lowest bit of the first rights byte; the
    // other 31 bytes keep every bit set.
    Ligne80[cp::Droits] = 0xFE;
    Ligne80[cp::Deconnexion] = 0;
    octets_le::EcrireI32(Ligne80 + cp::Delai, 900);
    Ligne80[cp::Recu] = 1;
}

void InitialiserProfilServeur(std::uint8_t* Ligne664) {
    // Every byte is zero except the three set to 1 at fixed offsets.
    std::memset(Ligne664, 0, kTailleLigneProfilServeur);
    Ligne664[374] = 1;
    Ligne664[375] = 1;
    Ligne664[656] = 1;
}

// Preparation of an edited server profile.

std::uint32_t AdresseIPv4HoteLocal() {
    // Answers 0 when the host name does not resolve to an IPv4 address.
    return plateforme::ResoudreAdresseIPv4(plateforme::NomHote()).value_or(0);
}

void PreparerProfilServeur(const std::uint8_t* Stocke, std::uint8_t* Edite, std::uint32_t AdresseLocale) {
    // The number and the range from Reserve to FinReglages always come from the stored row,
    // whatever the editor put there.
    std::memcpy(Edite + cs::Numero, Stocke + cs::Numero, 4);
    std::memcpy(Edite + cs::Reserve, Stocke + cs::Reserve, cs::FinReglages - cs::Reserve);
    if (Stocke[cs::Chargee] != 0) {
        std::memcpy(Edite + cs::Poste, Stocke + cs::Poste, 31);
        sockaddr_in stockee = LireSockaddrIn(Stocke + cs::Adresse);
        // The first number of the dotted address is its lowest byte in network order.
        if ((stockee.sin_addr.s_addr & 0xFF) == 127) stockee.sin_addr.s_addr = AdresseLocale;
        const sockaddr_in editee = LireSockaddrIn(Edite + cs::Adresse);
        const bool vide = editee.sin_family == 0 && editee.sin_port == 0 && editee.sin_addr.s_addr == 0;
        if (vide || editee.sin_addr.s_addr == stockee.sin_addr.s_addr)
            EcrireSockaddrIn(Edite + cs::Adresse, stockee);
    }
    // When the stored row is marked Publiee, its port, name and path replace the edited ones.
    if (Stocke[cs::Publiee] != 0) {
        std::memcpy(Edite + cs::Port, Stocke + cs::Port, 31);
        std::memcpy(Edite + cs::Nom, Stocke + cs::Nom, 33);
        std::memcpy(Edite + cs::Chemin, Stocke + cs::Chemin, 256);
    }
    // The byte at 377 is taken from the stored row only when that row is not marked Chargee.
    if (Stocke[cs::Chargee] == 0) Edite[377] = Stocke[377];
    // Publiee is cleared when the edited row has an empty path (first byte 0) or is not marked
    // Chargee.
    if (Edite[cs::Chemin] == 0 || Edite[cs::Chargee] == 0) Edite[cs::Publiee] = 0;
}

// Free port.

std::uint16_t CalculerPortLibre(const std::vector<std::string>& Ports, std::uint16_t PortParDefaut) {
    // With no ports at all, the answer is PortParDefaut.
    if (Ports.empty()) return PortParDefaut;
    // Because plusHaut starts at 49152, ports all below it still give 49153: {"8080"} answers
    // 49153. A text that is neither a number nor a known TCP service counts as port 0.
    std::uint32_t plusBas = 65535, plusHaut = 49152;
    for (const std::string& texte : Ports) {
        std::uint32_t port = 0;
        if (EstNumeroPort(texte)) {
            port = static_cast<std::uint32_t>(std::stoul(SansBlancs(texte)));
        } else if (auto p = ResoudrePort(texte, "tcp")) {
            port = *p;
        }
        plusBas = std::min(plusBas, port);
        plusHaut = std::max(plusHaut, port);
    }
    // The first choice is one above the highest: {"49300", "49301"} gives 49302. When 65535 is
    // taken, the next choice is one below the lowest, provided that stays at 49152 or more.
    if (plusHaut < 65535) return static_cast<std::uint16_t>(plusHaut + 1);
    if (plusBas >= 49153) return static_cast<std::uint16_t>(plusBas - 1);
    // Otherwise the answer is the first port from the lowest (at least 1) whose decimal text is
    // not among the given texts, or 0 when every port up to 65535 is taken.
    const std::set<std::string> textes(Ports.begin(), Ports.end());
    for (std::uint32_t port = std::max<std::uint32_t>(plusBas, 1); port <= 65535; ++port)
        if (textes.count(std::to_string(port)) == 0) return static_cast<std::uint16_t>(port);
    return 0;
}

std::uint16_t CalculerPortLibreProfilServeur(TBaseUtilisateurs& Base, std::uint16_t PortParDefaut) {
    // The buffer may hold a row being edited: it is put back as it was, with the current number.
    std::uint8_t tampon[kTailleLigneProfilServeur];
    std::memcpy(tampon, Base.ProfilsServeur(), sizeof tampon);
    std::vector<std::string> ports;
    // The callback returns false so the walk goes on through every row, collecting each row's port
    // text.
    Base.Parcourir(TTableUtilisateurs::ProfilsServeur, [&](const std::uint8_t* l) {
        ports.push_back(LireChaineCourte(l + cs::Port, 30));
        return false;
    });
    std::memcpy(Base.ProfilsServeur(), tampon, sizeof tampon);
    return CalculerPortLibre(ports, PortParDefaut);
}

std::string LireNomProfilServeur(TBaseUtilisateurs& Base, std::int32_t Numero) {
    // The server-profile table is restored when this returns; an unknown number gives an empty
    // name.
    TSauvegarde s({Base.ProfilsServeur()});
    if (!Base.PositionnerProfilServeur(Numero)) return {};
    return LireChaineCourte(Base.ProfilsServeur() + cs::Nom, 32);
}

// Queries.

bool UtilisateurEstSuperviseur(TBaseUtilisateurs& Base) {
    // An absent current user gives an empty code, which is never the supervisor's.
    return CodeCourant(Base) == kCodeSuperviseur;
}

bool UtilisateurEstInvite(TBaseUtilisateurs& Base) {
    return CodeCourant(Base) == kCodeInvite;
}

bool UtilisateurEstAdministrateurProfilServeur(TBaseUtilisateurs& Base, std::int32_t ProfilServeur) {
    // The supervisor administers every server profile and the guest none, whatever their
    // assignments. For anyone else, the user profile assigned on this server profile must be of
    // kind kGenreProfilAdministration.
    if (UtilisateurEstSuperviseur(Base)) return true;
    if (UtilisateurEstInvite(Base) || XiNumeroCourant(Base.Utilisateurs()) == 0) return false;
    TSauvegarde s({Base.Affectations(), Base.ProfilsUtilisateurs()});
    return GenreAffectation(Base, ChampI32(Base.Utilisateurs(), cu::Numero), ProfilServeur) ==
           kGenreProfilAdministration;
}

bool UtilisateurAccedeProfilServeur(TBaseUtilisateurs& Base, std::int32_t ProfilServeur) {
    // Unlike the administration check, the guest reaches every server profile here. Any other user
    // needs an assignment to an existing user profile, of any kind.
    if (UtilisateurEstSuperviseur(Base) || UtilisateurEstInvite(Base)) return true;
    if (XiNumeroCourant(Base.Utilisateurs()) == 0) return false;
    TSauvegarde s({Base.Affectations(), Base.ProfilsUtilisateurs()});
    return GenreAffectation(Base, ChampI32(Base.Utilisateurs(), cu::Numero), ProfilServeur) !=
           kGenreProfilAucun;
}

bool UtilisateurEstAdministrateur(TBaseUtilisateurs& Base) {
    if (UtilisateurEstSuperviseur(Base)) return true;
    if (XiNumeroCourant(Base.Utilisateurs()) == 0) return false;
    // For anyone but the supervisor, the base decides from the current user's number alone.
    return Base.UtilisateurAdministreUnProfil(ChampI32(Base.Utilisateurs(), cu::Numero));
}

bool UtilisateurEstAdministrateurDuServeur(TBaseUtilisateurs& Base, std::string_view Code) {
    // Only these three tables are saved, so the server-profile move below stays after return. An
    // unknown code answers false with the tables restored.
    TSauvegarde s({Base.Utilisateurs(), Base.Affectations(), Base.ProfilsUtilisateurs()});
    if (!Base.ChercherUtilisateurParCode(Code)) return false;
    // Leaves the server-profile table on the connected server profile.
    Base.PositionnerProfilServeur(ProfilServeurConnecte());
    // The current user here is the one found by code, checked against the connected profile from
    // the shared state.
    return UtilisateurEstAdministrateurProfilServeur(Base, ProfilServeurConnecte());
}

bool UtilisateurAutoriseAdministration(TBaseUtilisateurs& Base) {
    // Reads the PeutAdministrer flag of the current user; false when there is no current row.
    return XiNumeroCourant(Base.Utilisateurs()) != 0 && Base.Utilisateurs()[cu::PeutAdministrer] != 0;
}

bool UtilisateurAutoriseAdministrationParIdentifiant(TBaseUtilisateurs& Base, std::string_view Identifiant) {
    TSauvegarde s({Base.Utilisateurs()});
    // The search by identifier moves the users table; the guard puts it back whether or not the
    // user is found.
    return Base.ChercherUtilisateurParIdentifiant(Identifiant) &&
           Base.Utilisateurs()[cu::PeutAdministrer] != 0;
}

// Takes a user row directly instead of the current one; a null row is never the supervisor.
bool UtilisateurEstSuperviseur(const std::uint8_t* Utilisateur) {
    return Utilisateur != nullptr &&
           MajusculesAscii(LireChaineCourte(Utilisateur + cu::Code, 3)) == kCodeSuperviseur;
}

bool UtilisateurEstAdministrateurProfilServeur(const TBaseUtilisateurs& Base, const std::uint8_t* Utilisateur,
                                               std::int32_t ProfilServeur) {
    // Applies the same rules as the current-row form, read through AffectationLue and
    // ProfilUtilisateurLu so no table moves. A null row, a missing assignment or a missing user
    // profile all give false.
    if (Utilisateur == nullptr) return false;
    const std::string code = MajusculesAscii(LireChaineCourte(Utilisateur + cu::Code, 3));
    if (code == kCodeSuperviseur) return true;
    if (code == kCodeInvite) return false;
    const std::uint8_t* affectation = Base.AffectationLue(ChampI32(Utilisateur, cu::Numero), ProfilServeur);
    if (affectation == nullptr) return false;
    const std::uint8_t* profil = Base.ProfilUtilisateurLu(ChampI32(affectation, ca::ProfilUtilisateur));
    return profil != nullptr && profil[cp::Genre] == kGenreProfilAdministration;
}

bool UtilisateurAutoriseAdministration(const std::uint8_t* Utilisateur) {
    return Utilisateur != nullptr && Utilisateur[cu::PeutAdministrer] != 0;
}

bool UtilisateurAffecte(const TBaseUtilisateurs& Base, const std::uint8_t* Utilisateur) {
    if (Utilisateur == nullptr) return false;
    if (UtilisateurEstSuperviseur(Utilisateur)) return true;
    // The supervisor counts as assigned; anyone else needs at least one assignment in the base.
    return Base.NombreAffectationsUtilisateurLues(ChampI32(Utilisateur, cu::Numero)) != 0;
}

bool UtilisateurAffecte(TBaseUtilisateurs& Base) {
    if (UtilisateurEstSuperviseur(Base)) return true;
    if (XiNumeroCourant(Base.Utilisateurs()) == 0) return false;
    const std::int32_t utilisateur = ChampI32(Base.Utilisateurs(), cu::Numero);
    // Answers true when the walk meets an assignment naming the current user.
    return Base.Parcourir(TTableUtilisateurs::Affectations,
                          [&](const std::uint8_t* l) { return ChampI32(l, ca::Utilisateur) == utilisateur; });
}

std::uint8_t GenreProfilUtilisateurSurProfilServeur(TBaseUtilisateurs& Base, const std::uint8_t* Utilisateur,
                                                    std::int32_t ProfilServeur) {
    if (Utilisateur == nullptr) return kGenreProfilAucun;
    // The supervisor gets the kind the base keeps for the supervisor; the guest is not singled out
    // and goes through the assignment lookup like any user.
    if (UtilisateurEstSuperviseur(Utilisateur)) return Base.GenreProfilSuperviseur();
    const std::uint8_t* affectation = Base.AffectationLue(ChampI32(Utilisateur, cu::Numero), ProfilServeur);
    if (affectation == nullptr) return kGenreProfilAucun;
    const std::uint8_t* profil = Base.ProfilUtilisateurLu(ChampI32(affectation, ca::ProfilUtilisateur));
    return profil != nullptr ? profil[cp::Genre] : kGenreProfilAucun;
}

std::uint8_t GenreProfilUtilisateurSurProfilServeur(TBaseUtilisateurs& Base, std::int32_t ProfilServeur) {
    // The current-row form of the function above; the two tables GenreAffectation moves are
    // restored on return.
    if (UtilisateurEstSuperviseur(Base)) return Base.GenreProfilSuperviseur();
    if (XiNumeroCourant(Base.Utilisateurs()) == 0) return kGenreProfilAucun;
    TSauvegarde s({Base.Affectations(), Base.ProfilsUtilisateurs()});
    return GenreAffectation(Base, ChampI32(Base.Utilisateurs(), cu::Numero), ProfilServeur);
}

bool ProfilUtilisateurEstAdministrateur(TBaseUtilisateurs& Base) {
    // False when there is no current user profile (number 0).
    return XiNumeroCourant(Base.ProfilsUtilisateurs()) != 0 &&
           Base.ProfilsUtilisateurs()[cp::Genre] == kGenreProfilAdministration;
}

bool ProfilUtilisateurNonAffecte(TBaseUtilisateurs& Base) {
    // Takes the number from the current user-profile buffer and answers true when no assignment
    // names it.
    const std::int32_t profil = ChampI32(Base.ProfilsUtilisateurs(), cp::Numero);
    return !Base.Parcourir(TTableUtilisateurs::Affectations, [&](const std::uint8_t* l) {
        return ChampI32(l, ca::ProfilUtilisateur) == profil;
    });
}
