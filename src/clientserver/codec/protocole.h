// The client/server protocol's fixed values, shared by the client, the database-server test peer and the
// replica, so that both ends of a connection build the same bytes.
//
// Frames and orders (little-endian, see communication_ip.h):
//   frame  = protocol u8 (1), mode u8 (1 clear, 0 read as 1, 2 enciphered), length u32 (0..kTailleMaxTrame),
//            body (mode 1: the zlib stream of one order at level 9; mode 2: the envelope of a whole mode-1
//            frame, see cryptage_client_serveur.h)
//   order  = protocol u8 (1), u8 0, code u32, connection number u32, address kind u8, data length N u32,
//            N data bytes; it inflates to at most kTailleEnteteOrdre + kTailleMaxTrame bytes.
//
// Texts on the wire and key texts are CP1252 bytes.
//
// Key texts of the login exchange (both ends build them the same way):
//   identification key  = user code "|" identifier
//   authentication key  = user code "|" identifier "|" access text "|" password
// where an empty access text or password is replaced by the sentinel text (SentinelleMotDePasse), as the
// session keeps them (MemoriserIdentification).
//
// Fixed records settled here:
//   CM_ENVOYER_STREAM, 4108 bytes: kind u32 at 0, byte count u32 at 4, 4096 data bytes at 8, 4 zero bytes at
//     4104.
//   CM_REPONDRE_IDENTIFICATION, 95 bytes: bytes 0-31 zero, user number i32 at 32, status u8 at 36 (0
//     accepted, 4 refused), the 56-byte envelope of 16 bytes at 37, 2 zero bytes at 93; a refusal is also 95
//     bytes (status 4, the rest zero).
//   CM_REPONDRE_AUTHENTIFICATION accepted, 112 bytes: status u8 0 at 0, bytes 1-51 zero, i32 56 at 52, the
//     56-byte envelope of the 16-byte session key at 56; a refusal is status 3 followed by 58 zero bytes.
//   Server-profile record (664 bytes): the server's address at offset 356 is a sockaddr_in: family u16
//     little-endian, port u16 in network byte order, IPv4 address in network byte order, 8 zero bytes.
//   The replica declares 42 tables (the web publication settings table ".PSI" is number 38).
//
// Settings (machine scope of the settings store, key kCleReglagesProtocole), read once at first use; each
// defaults to the value that every peer of this system uses:
//   "SentinelleMotDePasse"  the text that stands for an empty password or access text ("@tapemulè84#")
//   "CleCodage"             the fixed key text of TCustomCodage and TMotDePasse ("4721")
//   "CleLogin"              the fixed key text of TLogin ("8356")
//   "RefuserTramesClaires"  1: once a reception state is enciphered, clear frames are dropped (default 1);
//                           0: they are accepted, as older peers expect
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "platform/network/adresse_socket.h"

// Sizes of frames and orders.
inline constexpr std::uint32_t kTailleMaxTrame = 10485760;  // 0xA00000: frame length and order data bound
inline constexpr std::uint32_t kTailleEnteteTrame = 6;
inline constexpr std::uint32_t kTailleEnteteOrdre = 15;
inline constexpr std::uint8_t kProtocole = 1;
inline constexpr std::uint8_t kModeClair = 1;
inline constexpr std::uint8_t kModeCrypte = 2;

// Address kinds of TypeInfosEchange.
inline constexpr std::uint8_t kGenreAdresseTous = 0;
inline constexpr std::uint8_t kGenreAdresseConnexion = 2;
inline constexpr std::uint8_t kGenreAdresseDiffusion = 3;
inline constexpr std::uint8_t kGenreAdresseDiffusion2 = 4;
inline constexpr std::uint8_t kGenreAdresseDiffusionUdp = 5;

// TypeGenreProcess: the kind of process at either end.
using TypeGenreProcess = std::uint8_t;
inline constexpr TypeGenreProcess GP_Serveur = 2;
inline constexpr TypeGenreProcess GP_Client = 3;
inline constexpr TypeGenreProcess GP_ServeurHttp = 4;

// TypeModeDeconnexionApplicatif: the cause carried by CM_DECONNEXION.
enum TypeModeDeconnexionApplicatif : std::uint8_t {
    MDA_Aucun = 0,
    MDA_Silencieux = 1,
    MDA_DeconnexionParAdministrateur = 2,
    MDA_ArretFonctionServeur = 3,
    MDA_VersionsIncompatibles = 4,
    MDA_AdresseIpInterdite = 5,
    MDA_AdresseIpInterditeACeTypeDeClient = 6,
    MDA_AdresseIpBlacklistee = 7,
};

// Order codes. The high 16 bits name the family.
inline constexpr std::uint32_t CM_DEMANDER_PRESENCE = 0x1;
inline constexpr std::uint32_t CM_SIGNALER_PRESENCE = 0x2;
inline constexpr std::uint32_t CM_DEMANDER_HOST = 0x3;
inline constexpr std::uint32_t CM_ENVOYER_HOST = 0x6;
inline constexpr std::uint32_t CM_ENVOYER_MESSAGE = 0x12;
inline constexpr std::uint32_t CM_DEMANDER_INFOS_UTILISATEURS = 0x10002;
inline constexpr std::uint32_t CM_ENVOYER_UTILISATEUR = 0x10004;
inline constexpr std::uint32_t CM_FIN_ENVOI_INFOS_UTILISATEURS = 0x10005;
inline constexpr std::uint32_t CM_CREER_UTILISATEUR = 0x10008;
inline constexpr std::uint32_t CM_MODIFIER_UTILISATEUR = 0x10009;
inline constexpr std::uint32_t CM_SUPPRIMER_UTILISATEUR = 0x10010;
inline constexpr std::uint32_t CM_LOGIN = 0x40001;
inline constexpr std::uint32_t CM_LOGOUT = 0x40002;
inline constexpr std::uint32_t CM_REPONDRE_LOGIN = 0x40003;
inline constexpr std::uint32_t CM_DEMANDER_IDENTIFICATION = 0x40101;
inline constexpr std::uint32_t CM_REPONDRE_IDENTIFICATION = 0x40102;
inline constexpr std::uint32_t CM_DEMANDER_AUTHENTIFICATION = 0x40103;
inline constexpr std::uint32_t CM_REPONDRE_AUTHENTIFICATION = 0x40104;
inline constexpr std::uint32_t CM_DEMANDER_STREAM = 0x50001;
inline constexpr std::uint32_t CM_STREAM_PRET = 0x50002;
inline constexpr std::uint32_t CM_STREAM_REFUSE = 0x50003;
inline constexpr std::uint32_t CM_DEMANDER_STREAM_SUIVANT = 0x50004;
inline constexpr std::uint32_t CM_ENVOYER_STREAM = 0x50005;
inline constexpr std::uint32_t CM_STREAM_BIEN_RECU = 0x50006;
inline constexpr std::uint32_t CM_REPONDRE_DEM_MODE_EXCLUSIF = 0x60002;
inline constexpr std::uint32_t CM_REPONDRE_LIB_MODE_EXCLUSIF = 0x60004;
inline constexpr std::uint32_t CM_MODE_EXCLUSIF_MODIFIE = 0x60005;
inline constexpr std::uint32_t CM_VERROU_MODE_EXCLUSIF_MODIFIE = 0x60011;
inline constexpr std::uint32_t CM_ENVOYER_REQUETE = 0x70001;
inline constexpr std::uint32_t CM_REPONDRE_REQUETE = 0x70002;
inline constexpr std::uint32_t CM_ENVOYER_OrdreReseau = 0x70003;
inline constexpr std::uint32_t CM_REPONDRE_OrdreReseau = 0x70004;
inline constexpr std::uint32_t CM_DEBUT_REQUETE = 0x70010;
inline constexpr std::uint32_t CM_FIN_REQUETE = 0x70011;
inline constexpr std::uint32_t CM_SIGNALER_FERMETURE_BASE = 0x80001;
inline constexpr std::uint32_t CM_ENVOYER_ORDRE_MODIF = 0x90001;
inline constexpr std::uint32_t CM_ENVOYER_ORDRES_MODIFS = 0x90002;
inline constexpr std::uint32_t CM_ENVOYER_ORDRE_MODIF_UTIL = 0x90003;
inline constexpr std::uint32_t CM_REPONDRE_ORDRE_UTIL = 0x90004;
inline constexpr std::uint32_t CM_DECONNEXION = 0xA0001;
inline constexpr std::uint32_t CM_RECONNEXION = 0xA0002;
inline constexpr std::uint32_t CM_REPONDRE_TRAITEMENT_LONG = 0xC0002;
inline constexpr std::uint32_t CM_TRAITEMENT_LONG_MODIFIE = 0xC0003;
inline constexpr std::uint32_t CM_DEMANDER_PROFILS_SRV = 0xD0001;
inline constexpr std::uint32_t CM_ENVOYER_PROFIL_SRV = 0xD0002;
inline constexpr std::uint32_t CM_FIN_ENVOI_PROFILS_SRV = 0xD0003;
inline constexpr std::uint32_t CM_CREER_PROFIL_SRV = 0xD0004;
inline constexpr std::uint32_t CM_MODIFIER_PROFIL_SRV = 0xD0005;
inline constexpr std::uint32_t CM_SUPPRIMER_PROFIL_SRV = 0xD0006;
inline constexpr std::uint32_t CM_CREER_PROFIL_UTIL = 0xE0001;
inline constexpr std::uint32_t CM_MODIFIER_PROFIL_UTIL = 0xE0002;
inline constexpr std::uint32_t CM_SUPPRIMER_PROFIL_UTIL = 0xE0003;
inline constexpr std::uint32_t CM_ENVOYER_PROFIL_UTIL = 0xE0004;
inline constexpr std::uint32_t CM_ENVOYER_AFFECTATION_UTIL = 0xF0002;
inline constexpr std::uint32_t CM_CREER_AFFECTATION_UTIL = 0xF0004;
inline constexpr std::uint32_t CM_MODIFIER_AFFECTATION_UTIL = 0xF0005;
inline constexpr std::uint32_t CM_SUPPRIMER_AFFECTATION_UTIL = 0xF0006;
inline constexpr std::uint32_t CM_DEMANDER_INFOS_VERSION = 0x100001;
inline constexpr std::uint32_t CM_ENVOYER_INFOS_VERSION = 0x100002;
inline constexpr std::uint32_t CM_ENVOYER_IDENT_CONNEXION = 0x110002;
inline constexpr std::uint32_t CM_REPONSE_HTTP_VIDE = 0x120002;

// Request and network-order headers.
inline constexpr std::uint32_t kTailleEnteteRequete = 19;
inline constexpr std::uint32_t kTailleEnteteOrdreReseau = 140;
inline constexpr std::uint32_t kTailleEnteteReponseOrdreReseau = 133;

// Host records and the disconnection record.
inline constexpr std::uint32_t kTailleEnvoiHostClient = 305;
inline constexpr std::uint32_t kTailleEnvoiHostServeur = 361;
inline constexpr std::uint32_t kTailleEnvoiHostServeurAncien = 360;
inline constexpr std::uint32_t kTailleDeconnexion = 16;

// Stream transfer.
inline constexpr std::uint32_t kTailleEnvoyerStream = 4108;
inline constexpr std::uint32_t kTailleMorceauStream = 4096;
inline constexpr std::uint32_t kPositionDonneesStream = 8;

// Login exchange.
inline constexpr std::uint32_t kTailleDemanderIdentification = 56;    // envelope of 16 bytes
inline constexpr std::uint32_t kTailleDemanderAuthentification = 88;  // envelope of 48 bytes
inline constexpr std::uint32_t kTailleRepondreIdentification = 95;
inline constexpr std::uint32_t kPositionNumeroUtilisateurIdentification = 32;
inline constexpr std::uint32_t kPositionStatutIdentification = 36;
inline constexpr std::uint32_t kPositionEnveloppeIdentification = 37;
inline constexpr std::uint8_t kStatutIdentificationRefusee = 4;
inline constexpr std::uint32_t kTailleRepondreAuthentification = 112;
inline constexpr std::uint32_t kTailleRefusAuthentification = 59;
inline constexpr std::uint32_t kPositionLongueurEnveloppeAuthentification = 52;
inline constexpr std::uint32_t kPositionEnveloppeAuthentification = 56;
inline constexpr std::uint8_t kStatutAuthentificationRefusee = 3;
inline constexpr std::uint8_t kStatutAccepte = 0;
inline constexpr char kSeparateurCle = '|';

// Server-profile record.
inline constexpr std::uint32_t kTailleProfilServeur = 664;
inline constexpr std::uint32_t kPositionAdresseProfilServeur = 356;

// The replica.
inline constexpr int kNombreTablesRepliqueProtocole = 42;
inline constexpr int kNumeroTablePublication = 38;

// The generator of the password holders (TGraineFibonacci): the seed words of A then B, the table length and
// the value of A's counter at which Suivant puts it back to 0.
inline constexpr std::uint16_t kGraineAx = 0x3A5C;
inline constexpr std::uint16_t kGraineAy = 0x91E7;
inline constexpr std::uint16_t kGraineBx = 0x5D02;
inline constexpr std::uint16_t kGraineBy = 0xC4B8;
inline constexpr int kNombreEntreesGraine = 55;
inline constexpr std::uint16_t kCompteurRemiseAZero = 0xFFF0;

// Defaults of the settings.
inline constexpr std::string_view kCleReglagesProtocole = "Software\\Ombrelys\\Protocole";
inline constexpr std::string_view kSentinelleMotDePasseParDefaut =
    "@tapemul\xE8"
    "84#";
inline constexpr std::string_view kCleCodageParDefaut = "4721";
inline constexpr std::string_view kCleLoginParDefaut = "8356";

struct TReglagesProtocole {
    std::string SentinelleMotDePasse{kSentinelleMotDePasseParDefaut};
    std::string CleCodage{kCleCodageParDefaut};
    std::string CleLogin{kCleLoginParDefaut};
    bool RefuserTramesClaires = true;
};

// The settings in use: read from the settings store at the first call.
TReglagesProtocole ReglagesProtocole();
// Replaces the settings in use (tests, or the application after it changed the store).
void DefinirReglagesProtocole(const TReglagesProtocole& Reglages);
// Reads them again from the settings store.
void RelireReglagesProtocole();
// The RefuserTramesClaires setting, without a copy (read on every frame).
bool RefuserTramesClaires() noexcept;

// The key texts of the login exchange (header comment). The code is cut to 3 characters and the identifier to
// 30, as the session keeps them.
std::string TexteCleIdentification(std::string_view CodeUtilisateur, std::string_view Identifiant);
std::string TexteCleAuthentification(std::string_view CodeUtilisateur, std::string_view Identifiant,
                                     std::string_view TexteAcces, std::string_view MotDePasse);
// The text kept for a password or access text: the text itself, or the sentinel when it is empty.
std::string TexteMotDePasseMemorise(std::string_view Texte);

// A sockaddr_in as 16 bytes on the wire: family u16 little-endian, port and IPv4 address in network byte
// order, 8 zero bytes (the peer address of the handlers, the server-profile record's address).
sockaddr_in LireSockaddrIn(const std::uint8_t* Octets);
void EcrireSockaddrIn(std::uint8_t* Octets, const sockaddr_in& Adresse);
