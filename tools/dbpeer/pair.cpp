/*
 * A test database peer: it listens on TCP, and on UDP when asked, accepts client connections and
 * is driven by a one-line text command language. TPairBaseDonnees owns the server socket, the map
 * of numbered connections and one TEtatPair. Each TConnexionPair gets a reference to that state,
 * so versions, forced logins, canned answers, streams and fault switches set by a command reach
 * every connection. Commande strips the cnx= and adr= prefixes, keeps the address only while
 * Executer runs, and turns each ECommande into an "erreur ..." reply. Streams come from files or
 * are set explicitly, are compressed on first request and cached until replaced.
 */
#include "pair.h"

#include <zlib.h>

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QFile>
#include <QTcpServer>
#include <QTcpSocket>
#include <QThread>
#include <QTimer>
#include <QUdpSocket>
#include <sstream>
#include <stdexcept>

#include "clientserver/codec/codage.h"
#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/protocole.h"
#include "connexion.h"

namespace dbpeer {
namespace {

using Octets = std::vector<std::uint8_t>;

// Reads the whole file into contenu. It fails only when the file cannot be opened, so an empty
// file gives an empty buffer and true.
bool LireFichier(const std::string& chemin, Octets& contenu) {
    QFile f(QString::fromStdString(chemin));
    if (!f.open(QIODevice::ReadOnly)) return false;
    const QByteArray b = f.readAll();
    contenu.assign(b.begin(), b.end());
    return true;
}

// Thrown by the command parser; its text follows "erreur ".
struct ECommande : std::runtime_error {
    using std::runtime_error::runtime_error;
};

// Base 0 makes "0x1F" hexadecimal, a leading 0 octal and anything else decimal. The whole text
// must be consumed, so "12a" fails because fin stops at 2. The range -2^31..2^32-1 is accepted,
// and negatives wrap: "-1" becomes 0xFFFFFFFF.
std::uint32_t Nombre(const std::string& texte) {
    try {
        std::size_t fin = 0;
        const long long v = std::stoll(texte, &fin, 0);
        if (fin != texte.size() || v < -0x80000000LL || v > 0xFFFFFFFFLL)
            throw ECommande("nombre invalide : " + texte);
        return static_cast<std::uint32_t>(v);
    } catch (const std::logic_error&) {
        throw ECommande("nombre invalide : " + texte);
    }
}

std::uint8_t Octet(const std::string& texte) {
    // Because Nombre wraps negatives, "-1" arrives here as 0xFFFFFFFF and is refused like any
    // value above 255.
    const std::uint32_t v = Nombre(texte);
    if (v > 255) throw ECommande("octet invalide : " + texte);
    return static_cast<std::uint8_t>(v);
}

Octets Hex(const std::string& texte) {
    // "-" means no bytes; it matches HexTexte's output for an empty buffer.
    if (texte == "-") return {};
    // An odd length or a non-hex character is refused before conversion, so each pair of
    // characters is exactly one byte: "0a1" is an error, not one byte plus a leftover.
    if (texte.size() % 2 != 0 || texte.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        throw ECommande("hexadécimal invalide : " + texte);
    const QByteArray b = QByteArray::fromHex(QByteArray::fromStdString(texte));
    return Octets(b.begin(), b.end());
}

std::string HexTexte(const Octets& o) {
    // This is the inverse of Hex: lower-case digits, or "-" when empty, so a reply can be pasted
    // back into a command.
    if (o.empty()) return "-";
    return QByteArray(reinterpret_cast<const char*>(o.data()), static_cast<qsizetype>(o.size()))
        .toHex()
        .toStdString();
}

std::uint32_t Code(const std::string& texte) {
    std::uint32_t c = 0;
    // Accepts an order name or a number through CodeDepuisTexte and turns its refusal into a
    // command error.
    if (!CodeDepuisTexte(texte, c)) throw ECommande("code d'ordre invalide : " + texte);
    return c;
}

// "G:T:A[:HEX]": a modification order's data.
Octets OrdreModif(std::uint8_t genre, std::uint32_t table, std::uint32_t article,
                  const Octets& enregistrement) {
    // Byte 0 is the kind. Table and article are written by octets_le::EcrireU32 at offsets 1 and
    // 5, and the record follows from offset 9. For example, kind 2, table 5, article 7 and record
    // "abcd" give 9 + 2 = 11 bytes.
    Octets o(9 + enregistrement.size(), 0);
    o[0] = genre;
    octets_le::EcrireU32(o.data() + 1, table);
    octets_le::EcrireU32(o.data() + 5, article);
    std::copy(enregistrement.begin(), enregistrement.end(), o.begin() + 9);
    return o;
}

Octets OrdreModifTexte(const std::string& texte) {
    std::vector<std::string> p;
    std::stringstream ss(texte);
    for (std::string m; std::getline(ss, m, ':');)
        p.push_back(m);
    // Splits on ':'. "2:5:7" is three parts with an empty record, and "2:5:7:abcd" is four with
    // record ab cd. Fewer than three or more than four parts is an error.
    if (p.size() < 3 || p.size() > 4) throw ECommande("ordre de modification invalide : " + texte);
    return OrdreModif(Octet(p[0]), Nombre(p[1]), Nombre(p[2]), p.size() == 4 ? Hex(p[3]) : Octets{});
}

// Joins the words from debut with single spaces; it is empty when debut is past the end. Since
// Commande split the line on whitespace, runs of spaces in the original text come back as one.
std::string Reste(const std::vector<std::string>& mots, std::size_t debut) {
    std::string r;
    for (std::size_t i = debut; i < mots.size(); ++i)
        r += (i > debut ? " " : "") + mots[i];
    return r;
}

// "MAJ.MIN.REL.BUILD" into a version record (its name kept).
void LireVersion(const std::string& Texte, TypeVersion& Version) {
    // Each dot-separated part goes through Nombre, so "6.0.0x7.2" is accepted. Nothing is assigned
    // until exactly four parts have parsed, so a bad text leaves Version unchanged. The record's
    // name is never touched.
    std::vector<std::uint32_t> parties;
    std::stringstream vs(Texte);
    for (std::string x; std::getline(vs, x, '.');)
        parties.push_back(Nombre(x));
    if (parties.size() != 4) throw ECommande("version MAJ.MIN.REL.BUILD attendue");
    Version.Majeur = parties[0];
    Version.Mineur = parties[1];
    Version.Release = parties[2];
    Version.Build = parties[3];
}

void Exiger(const std::vector<std::string>& mots, std::size_t min, std::size_t max) {
    // min and max count the arguments after the command word, hence the +1: Exiger(m, 1, 2)
    // accepts two or three words. mots[0] always exists because Commande rejects empty lines.
    if (mots.size() < min + 1 || mots.size() > max + 1) throw ECommande("arguments : voir help " + mots[0]);
}

bool Booleen(const std::string& texte) {
    // Only these four spellings are understood; anything else is an error rather than false.
    if (texte == "1" || texte == "on") return true;
    if (texte == "0" || texte == "off") return false;
    throw ECommande("0 ou 1 attendu : " + texte);
}

}  // namespace

// Lookup order: a stream set explicitly (by DefinirFlux or by a base change) wins. Otherwise kind
// 0 needs the base file, kind 1 uses the info file, and any other kind fails. The bytes are
// assigned into source.
bool TEtatPair::StreamNonCompresse(std::uint8_t Genre, Octets& source, std::string& Erreur) {
    const auto donne = StreamsNonCompresses.find(Genre);
    if (donne != StreamsNonCompresses.end()) {
        source = donne->second;
    } else if (Genre == 0) {
        if (Options.FichierBase.empty()) {
            Erreur = "aucun fichier de base";
            return false;
        }
        if (!LireFichier(Options.FichierBase, source)) {
            Erreur = "lecture impossible : " + Options.FichierBase;
            return false;
        }
    } else if (Genre == 1) {
        // Without an info file configured, kind 1 is four zero bytes instead of an error.
        if (Options.FichierInfos.empty())
            source.assign(4, 0);
        else if (!LireFichier(Options.FichierInfos, source)) {
            Erreur = "lecture impossible : " + Options.FichierInfos;
            return false;
        }
    } else {
        Erreur = "genre de stream inconnu " + std::to_string(Genre);
        return false;
    }
    return true;
}

TResultatEcritureWeb TEtatPair::EcritureWeb(std::string_view Xml) {
    // Applies the web write through ChangerBase, so the base is loaded if needed and the served
    // kind-0 stream follows the change.
    return ChangerBase([Xml](TBaseFlux& b) { return AppliquerEcritureWeb(b, Xml); });
}

// Base is parsed lazily from the kind-0 stream (explicit or from the file) on first use. If it
// cannot be read, the result carries SansBase and the error, and Changer is never called. Once
// parsed, Base is kept until DefinirFlux replaces kind 0.
TResultatEcritureWeb TEtatPair::ChangerBase(const std::function<TResultatEcritureWeb(TBaseFlux&)>& Changer) {
    if (!Base) {
        Octets flux;
        std::string erreur;
        auto base = std::make_unique<TBaseFlux>();
        if (!StreamNonCompresse(0, flux, erreur) || !base->Lire(flux, erreur)) {
            TResultatEcritureWeb r;
            r.SansBase = true;
            r.Erreur = "base illisible : " + erreur;
            return r;
        }
        Base = std::move(base);
    }
    TResultatEcritureWeb r = Changer(*Base);
    // The stream is refreshed only when the change produced orders. Then the serialised base
    // becomes the kind-0 stream and its compressed copy is dropped, so the next StreamCompresse
    // recompresses the new bytes.
    if (!r.Ordres.empty()) {
        StreamsNonCompresses[0] = Base->Flux();
        StreamsCompresses.erase(0);
    }
    return r;
}

// Flux is set to point at the cached compressed entry for this kind. Later calls reuse that entry
// until DefinirFlux or ChangerBase erases it.
bool TEtatPair::StreamCompresse(std::uint8_t Genre, const std::vector<std::uint8_t>*& Flux,
                                std::string& Erreur) {
    const auto deja = StreamsCompresses.find(Genre);
    if (deja != StreamsCompresses.end()) {
        Flux = &deja->second;
        return true;
    }
    Octets source;
    if (!StreamNonCompresse(Genre, source, Erreur)) return false;
    // compressBound gives the worst-case output size for the buffer. compress2 overwrites taille
    // with the length actually produced, and the buffer is then shrunk to it.
    uLongf taille = compressBound(static_cast<uLong>(source.size()));
    Octets compresse(taille);
    if (compress2(compresse.data(), &taille, source.data(), static_cast<uLong>(source.size()),
                  Z_DEFAULT_COMPRESSION) != Z_OK) {
        Erreur = "compression impossible";
        return false;
    }
    compresse.resize(taille);
    // The result is stored in the cache and Flux points at the stored copy, not at the local
    // buffer that was moved from.
    Flux = &(StreamsCompresses[Genre] = std::move(compresse));
    return true;
}

TPairBaseDonnees::TPairBaseDonnees(TOptionsPair Options) : etat_(std::make_unique<TEtatPair>()) {
    InitialiserCodage();
    etat_->Options = std::move(Options);
    etat_->Pannes.HostALOuverture = etat_->Options.HostALOuverture;
    etat_->Version.SetNom("TORVENDALIQUE");
    etat_->Version.Majeur = 6;
    etat_->Version.Mineur = 0;
    etat_->Version.Release = 7;
    etat_->Version.Build = 2;
    if (!etat_->Options.Scenario.ProfilsServeurs.empty())
        etat_->NumeroProfilServeur =
            static_cast<std::uint32_t>(etat_->Options.Scenario.ProfilsServeurs[0].Numero);
    if (!etat_->Options.FichierTranscription.empty())
        etat_->Journal.Ouvrir(etat_->Options.FichierTranscription);
    // Diffuser captures this, so it must not be called after the peer is destroyed. It reaches
    // only connections that are open and in the Connectee stage, skipping the one numbered Sauf.
    etat_->Diffuser = [this](std::uint32_t Code, const Octets& Donnees, std::uint32_t Sauf) {
        for (auto& [n, c] : connexions_)
            if (n != Sauf && !c->Fermee() && c->Etape() == TConnexionPair::EEtape::Connectee)
                c->Envoyer(Code, Donnees);
    };
}

TPairBaseDonnees::~TPairBaseDonnees() {
    // Connections are destroyed first, then the UDP side, then listening stops. etat_, which all
    // of them reference, is a member and is destroyed only after this body.
    connexions_.clear();
    udp_.reset();
    if (serveur_) serveur_->close();
}

bool TPairBaseDonnees::Demarrer(std::string& Erreur) {
    // An unparsable listening address fails before any socket is created.
    const QHostAddress adresse(QString::fromStdString(etat_->Options.AdresseEcoute));
    if (adresse.isNull()) {
        Erreur = "adresse d'écoute invalide : " + etat_->Options.AdresseEcoute;
        return false;
    }
    serveur_ = std::make_unique<QTcpServer>();
    if (!serveur_->listen(adresse, etat_->Options.PortTcp)) {
        Erreur = "écoute TCP impossible : " + serveur_->errorString().toStdString();
        return false;
    }
    // Read after listen, so with port 0 the system-chosen port is what the peer announces.
    etat_->PortTcpAnnonce = serveur_->serverPort();
    QObject::connect(serveur_.get(), &QTcpServer::newConnection, serveur_.get(), [this] { Accepter(); });
    if (etat_->Options.Udp) {
        auto socket = std::make_unique<QUdpSocket>();
        // A UDP bind failure returns false while the TCP server already listens.
        if (!socket->bind(adresse, etat_->Options.PortUdp)) {
            Erreur = "écoute UDP impossible : " + socket->errorString().toStdString();
            return false;
        }
        udp_ = std::make_unique<TUdpPair>(*etat_, socket.release());
    }
    return true;
}

std::uint16_t TPairBaseDonnees::PortTcp() const {
    // 0 before Demarrer has listened; 314 likewise returns 0 when UDP is off.
    return serveur_ ? serveur_->serverPort() : 0;
}

std::uint16_t TPairBaseDonnees::PortUdp() const {
    return udp_ ? udp_->PortLocalUdp() : 0;
}

void TPairBaseDonnees::Accepter() {
    // Drains every pending socket, since a single newConnection signal can stand for several.
    // Numbers come from prochainNumero_ in increasing order.
    while (QTcpSocket* s = serveur_->nextPendingConnection()) {
        const std::uint32_t n = prochainNumero_++;
        auto c =
            std::make_unique<TConnexionPair>(*etat_, s, n, [this](std::uint32_t numero) { Retirer(numero); });
        TConnexionPair* brut = c.get();
        // The connection is in the map before Ouvrir runs, so anything Ouvrir sets off (a
        // broadcast, a lookup, or a close that calls Retirer) finds it.
        connexions_[n] = std::move(c);
        brut->Ouvrir();
    }
}

void TPairBaseDonnees::Retirer(std::uint32_t Numero) {
    // Called from inside the connection (its close, or its socket's signal), often while a loop over the
    // connections runs: the object is freed on the next turn of the event loop, once nothing uses it.
    QTimer::singleShot(0, serveur_.get(), [this, Numero] { connexions_.erase(Numero); });
}

std::vector<std::uint32_t> TPairBaseDonnees::Connexions() const {
    // Closed connections can still sit in the map until their deferred erase runs, so they are
    // filtered out here.
    std::vector<std::uint32_t> r;
    for (const auto& [n, c] : connexions_)
        if (!c->Fermee()) r.push_back(n);
    return r;
}

std::string TPairBaseDonnees::UtilisateurConnecte(std::uint32_t Connexion) const {
    const auto it = connexions_.find(Connexion);
    // Empty for an unknown or closed connection, and for one that has not reached the Connectee
    // stage. So a user code is reported only after login has completed.
    if (it == connexions_.end() || it->second->Fermee() ||
        it->second->Etape() != TConnexionPair::EEtape::Connectee)
        return {};
    return it->second->CodeUtilisateur();
}

bool TPairBaseDonnees::Pousser(std::uint32_t Connexion, std::uint32_t Code, const Octets& Donnees,
                               std::uint32_t Emetteur) {
    // Connexion 0 means every open connection, whatever its stage, unlike Diffuser. Address
    // precedence: an explicit Emetteur, then the adr= prefix of the running command, else no
    // address. The result is true when at least one connection was sent to.
    bool fait = false;
    for (auto& [n, c] : connexions_)
        if ((Connexion == 0 || n == Connexion) && !c->Fermee()) {
            if (Emetteur != 0) {
                // An order that names another connection as its sender.
                const TypeInfosEchange a{Emetteur, kGenreAdresseConnexion};
                c->Envoyer(Code, Donnees, &a);
            } else if (genreAdresse_) {
                // The address of the command: its number, else the receiving connection's own.
                const TypeInfosEchange a{numeroAdresse_.value_or(n), *genreAdresse_};
                c->Envoyer(Code, Donnees, &a);
            } else {
                c->Envoyer(Code, Donnees);
            }
            fait = true;
        }
    return fait;
}

void TPairBaseDonnees::Fermer(std::uint32_t Connexion) {
    // 0 closes every open connection. Each is closed with the reason "fermée par commande", which
    // the journal can record.
    for (auto& [n, c] : connexions_)
        if ((Connexion == 0 || n == Connexion) && !c->Fermee()) c->Fermer("fermée par commande");
}

void TPairBaseDonnees::ReprendreMorceaux() {
    // Clears the shared pause flag, then calls ReprendreMorceaux on every connection in the map,
    // closed ones included.
    etat_->Pannes.PauseMorceaux = false;
    for (auto& [n, c] : connexions_)
        c->ReprendreMorceaux();
}

void TPairBaseDonnees::DefinirFlux(std::uint8_t Genre, Octets NonCompresse) {
    // Replaces the uncompressed stream and drops its compressed copy. For kind 0 it also discards
    // the parsed Base, so the next ChangerBase parses these bytes.
    etat_->StreamsNonCompresses[Genre] = std::move(NonCompresse);
    etat_->StreamsCompresses.erase(Genre);
    if (Genre == 0) etat_->Base.reset();
}

void TPairBaseDonnees::DefinirReponseRequete(std::uint32_t Code, TReponseRequete Reponse) {
    // A later answer for the same code replaces the earlier one; the same holds per class at 392.
    etat_->Reponses[Code] = std::move(Reponse);
}

void TPairBaseDonnees::DefinirReponseOrdreReseau(const std::string& Classe, Octets Serie) {
    etat_->ReponsesOrdresReseau[Classe] = std::move(Serie);
}

bool TPairBaseDonnees::AttendreQue(const std::function<bool()>& Condition, int Delai) {
    // Delai is in milliseconds; a negative value makes QDeadlineTimer wait forever. Each pass
    // pumps events for up to 10 ms and flushes deferred deletions, so connections removed by
    // Retirer are freed during the wait. It then sleeps 1 ms.
    QDeadlineTimer fin(Delai);
    while (!Condition()) {
        // On timeout the condition is tested once more, so a change made by the last round of
        // events is still reported as success.
        if (fin.hasExpired()) return Condition();
        QCoreApplication::processEvents(QEventLoop::AllEvents, 10);
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QThread::msleep(1);
    }
    return true;
}

std::string TPairBaseDonnees::Aide() {
    // The help command appends "ok" to this text, so the status line comes after the list.
    return "Commandes (une par ligne ; cnx=N vise une connexion, sinon toutes les connexions ouvertes ;\n"
           "HEX = octets en hexadécimal, - pour aucun ; CODE = nom d'ordre CM_... ou nombre) :\n"
           "  help                                  cette liste\n"
           "  etat                                  connexions ouvertes : numero:utilisateur:etape\n"
           "  version MAJ.MIN.REL.BUILD [NOM]       version annoncée (6.0.7.2 TORVENDALIQUE)\n"
           "  profil_serveur N                      numéro de profil serveur du host\n"
           "  login CODEUTIL RESULTAT STATUT        réponse de login d'un utilisateur\n"
           "  requete CODE|* RESULTAT [HEX] [cadre] [modif=G:T:A[:HEX]]...  réponse à une requête\n"
           "                                        (0 : une saisie web refusée sans être appliquée)\n"
           "  ordre_reseau CLASSE HEX               réponse à un ordre réseau de cette classe\n"
           "  reponse_util RESULTAT                 résultat des opérations de la base des utilisateurs\n"
           "  refuser_stream GENRE 0|1              refus d'un genre de stream\n"
           "  ordre_modif G T A [HEX]               CM_ENVOYER_ORDRE_MODIF\n"
           "  ordres_modifs G:T:A[:HEX]...          CM_ENVOYER_ORDRES_MODIFS\n"
           "  ordre_modif_util G TABLE NUM [HEX]    CM_ENVOYER_ORDRE_MODIF_UTIL\n"
           "  mode_exclusif GENRE ETAT [VALIDER ACTION DEMANDEUR [TEXTE...]]  CM_MODE_EXCLUSIF_MODIFIE\n"
           "                                        (envoyé au nom de la connexion DEMANDEUR)\n"
           "  verrou_exclusif GENRE ETAT            CM_VERROU_MODE_EXCLUSIF_MODIFIE\n"
           "  reponse_dem_exclusif OCTET            CM_REPONDRE_DEM_MODE_EXCLUSIF\n"
           "  reponse_lib_exclusif OCTET            CM_REPONDRE_LIB_MODE_EXCLUSIF\n"
           "  traitement_long 1|0                   CM_TRAITEMENT_LONG_MODIFIE : un traitement long\n"
           "                                        commencé (1), puis fini (0)\n"
           "  reponse_traitement_long OCTET         CM_REPONDRE_TRAITEMENT_LONG\n"
           "  message TEXTE...                      CM_ENVOYER_MESSAGE\n"
           "  reconnexion                           CM_RECONNEXION\n"
           "  deconnexion CAUSE [JOURS]             CM_DECONNEXION (paramètre : durée du bannissement) puis\n"
           "                                        fermeture\n"
           "  morceau_non_sollicite GENRE COMPTE    CM_ENVOYER_STREAM sans demande\n"
           "  brut CODE HEX                         n'importe quel ordre\n"
           "  host [MAJ.MIN.REL.BUILD]              CM_ENVOYER_HOST (version et profil courants, ou cette\n"
           "                                        version dans ce seul host)\n"
           "  host_ident 0|1                        host envoyé après le numéro de connexion (1), ou\n"
           "                                        seulement sur demande (0 : après la version\n"
           "                                        demandée, ou sur CM_DEMANDER_HOST)\n"
           "  demander_stream GENRE                 CM_DEMANDER_STREAM au client\n"
           "  stream_recu GENRE                     dernier stream de ce genre servi par un client : taille "
           "HEX\n"
           "  recu CODE                             dernier ordre de ce code reçu d'un client : cnx HEX\n"
           "  adr=G[:N] (devant une commande)       adresse de l'ordre poussé : genre G, connexion N\n"
           "  fermer                                ferme la connexion sans ordre\n"
           "  indisponibilite NOM JOUR DEMI SEMAINE 0|1  la base changée comme par un autre client : la\n"
           "                                        demi-journée DEMI (0 matin, 2 après-midi) du JOUR (1 "
           "lundi)\n"
           "                                        de l'enseignant NOM rendue indisponible (1) ou "
           "disponible\n"
           "                                        (0) dans la SEMAINE ; ordres à toutes les connexions\n"
           "Pannes :\n"
           "  decouper N[,N...]|off                 trames écrites en morceaux de ces tailles\n"
           "  clair_apres_auth 0|1                  trames claires après l'authentification\n"
           "  taille_ordre CODE N|off               longueur de données fausse pour ce code\n"
           "  empreinte_erronee                     une fois : empreinte fausse\n"
           "  mode0 0|1                             trames claires marquées mode 0\n"
           "  longueur_excessive                    une fois : longueur de trame 10485761\n"
           "  compte_zero                           une fois : morceau de compte 0\n"
           "  morceau_excessif                      une fois : morceau annonçant 4097 octets\n"
           "  pause_morceaux 0|1                    réponses de morceaux retenues (0 reprend)\n"
           "  silence 0|1                           plus rien n'est envoyé\n"
           "  host_ancien 0|1                       host UDP de 360 octets\n";
}

// The line is split on whitespace. cnx= and adr= may appear anywhere and are removed from the
// words; when repeated, the last one wins. For example, "adr=3:12 cnx=2 brut CM_X -" pushes to
// connection 2 with address kind 3 and number 12.
std::string TPairBaseDonnees::Commande(const std::string& Ligne) {
    std::vector<std::string> mots;
    std::uint32_t cible = 0;
    std::optional<std::uint8_t> genre;
    std::optional<std::uint32_t> numero;
    std::stringstream ss(Ligne);
    for (std::string m; ss >> m;) {
        if (m.rfind("cnx=", 0) == 0) {
            try {
                cible = Nombre(m.substr(4));
            } catch (const ECommande& e) {
                return std::string("erreur ") + e.what();
            }
            continue;
        }
        if (m.rfind("adr=", 0) == 0) {
            // adr=G or adr=G:N: the address kind (and connection number) the pushed order carries.
            try {
                const std::string a = m.substr(4);
                const auto deux = a.find(':');
                genre = Octet(a.substr(0, deux));
                // Without ":N", numero stays empty, and Pousser then uses each receiving
                // connection's own number.
                if (deux != std::string::npos) numero = Nombre(a.substr(deux + 1));
            } catch (const ECommande& e) {
                return std::string("erreur ") + e.what();
            }
            continue;
        }
        mots.push_back(m);
    }
    if (mots.empty()) return "erreur commande vide";
    // The address is stored only after both prefixes parsed. It is cleared after Executer even
    // when it threw, so it never carries over to the next command.
    genreAdresse_ = genre;
    numeroAdresse_ = numero;
    std::string r;
    try {
        r = Executer(mots, cible);
    } catch (const ECommande& e) {
        r = std::string("erreur ") + e.what();
    }
    genreAdresse_.reset();
    numeroAdresse_.reset();
    return r;
}

// One branch per command word. Arguments are checked by Exiger or by explicit counts, and parse
// errors throw ECommande, which Commande turns into the reply. The pousser helper sends to cible
// (0 for all) and makes "no recipient" an error.
std::string TPairBaseDonnees::Executer(const std::vector<std::string>& m, std::uint32_t cible) {
    const std::string& c = m[0];
    TPannes& p = etat_->Pannes;
    auto pousser = [&](std::uint32_t code, const Octets& d) {
        if (!Pousser(cible, code, d)) throw ECommande("aucune connexion");
        return std::string("ok");
    };
    if (c == "help" || c == "aide") return Aide() + "ok";
    if (c == "etat") {
        std::string r = "ok";
        for (const auto& [n, cx] : connexions_) {
            if (cx->Fermee()) continue;
            // Indexed by the underlying value of EEtape, so it relies on the stages being declared
            // in this order starting at 0.
            static const char* etapes[] = {"ouverte", "identifiee", "authentifiee", "connectee"};
            r += " " + std::to_string(n) + ":" + cx->CodeUtilisateur() + ":" +
                 etapes[static_cast<int>(cx->Etape())];
        }
        return r;
    }
    if (c == "version") {
        Exiger(m, 1, 2);
        LireVersion(m[1], etat_->Version);
        if (m.size() == 3) etat_->Version.SetNom(m[2]);
        return "ok";
    }
    if (c == "profil_serveur") {
        Exiger(m, 1, 1);
        etat_->NumeroProfilServeur = Nombre(m[1]);
        return "ok";
    }
    if (c == "login") {
        Exiger(m, 3, 3);
        // Forced result and status are keyed by user code; a second login command for the same
        // code replaces the first.
        etat_->LoginsForces[m[1]] = {Octet(m[2]), Octet(m[3])};
        return "ok";
    }
    if (c == "requete") {
        if (m.size() < 3) throw ECommande("arguments : voir help requete");
        TReponseRequete r;
        r.Resultat = Octet(m[2]);
        // Words after the result may come in any order. "cadre" sets the flag, each modif= adds
        // one order, and any other word is read as HEX, a later one replacing an earlier.
        for (std::size_t i = 3; i < m.size(); ++i) {
            if (m[i] == "cadre")
                r.Cadre = true;
            else if (m[i].rfind("modif=", 0) == 0)
                r.OrdresModif.push_back(OrdreModifTexte(m[i].substr(6)));
            else
                r.Donnees = Hex(m[i]);
        }
        // "*" sets the answer used for codes without their own. Any other code here goes through
        // Nombre, so it is parsed as a number.
        if (m[1] == "*")
            etat_->ReponseParDefaut = r;
        else
            etat_->Reponses[Nombre(m[1])] = r;
        return "ok";
    }
    if (c == "ordre_reseau") {
        Exiger(m, 2, 2);
        etat_->ReponsesOrdresReseau[m[1]] = Hex(m[2]);
        return "ok";
    }
    if (c == "reponse_util") {
        Exiger(m, 1, 1);
        etat_->ResultatOrdreUtil = Octet(m[1]);
        return "ok";
    }
    if (c == "refuser_stream") {
        Exiger(m, 2, 2);
        // Each kind has its own flag; 0 lifts a refusal again.
        etat_->StreamsRefuses[Octet(m[1])] = Booleen(m[2]);
        return "ok";
    }
    if (c == "ordre_modif") {
        Exiger(m, 3, 4);
        return pousser(CM_ENVOYER_ORDRE_MODIF, OrdreModif(Octet(m[1]), Nombre(m[2]), Nombre(m[3]),
                                                          m.size() == 5 ? Hex(m[4]) : Octets{}));
    }
    if (c == "ordres_modifs") {
        if (m.size() < 2) throw ECommande("arguments : voir help ordres_modifs");
        Octets liste;
        // Each order is preceded by its length written by EcrireU32. For example, "2:5:7" is 9
        // bytes, so its entry is 4 + 9 = 13 bytes.
        for (std::size_t i = 1; i < m.size(); ++i) {
            const Octets o = OrdreModifTexte(m[i]);
            std::uint8_t n[4];
            octets_le::EcrireU32(n, static_cast<std::uint32_t>(o.size()));
            liste.insert(liste.end(), n, n + 4);
            liste.insert(liste.end(), o.begin(), o.end());
        }
        return pousser(CM_ENVOYER_ORDRES_MODIFS, liste);
    }
    if (c == "ordre_modif_util") {
        Exiger(m, 3, 4);
        return pousser(CM_ENVOYER_ORDRE_MODIF_UTIL, OrdreModif(Octet(m[1]), Nombre(m[2]), Nombre(m[3]),
                                                               m.size() == 5 ? Hex(m[4]) : Octets{}));
    }
    if (c == "mode_exclusif") {
        if (m.size() < 3) throw ECommande("arguments : voir help mode_exclusif");
        // Layout: kind, state, validate, action in bytes 0-3, requester number at 4, text from 8
        // (at most 200, converted to CP1252). Arguments left out stay zero.
        Octets d(212, 0);
        d[0] = Octet(m[1]);
        d[1] = Octet(m[2]);
        if (m.size() > 3) d[2] = Octet(m[3]);
        if (m.size() > 4) d[3] = Octet(m[4]);
        if (m.size() > 5) octets_le::EcrireU32(d.data() + 4, Nombre(m[5]));
        if (m.size() > 6) EcrireChaineCourte(d.data() + 8, VersCP1252(Reste(m, 6)), 200);
        // The notice comes from the holder's connection: the requester's number, when given.
        const std::uint32_t emetteur = m.size() > 5 ? Nombre(m[5]) : 0;
        if (!Pousser(cible, CM_MODE_EXCLUSIF_MODIFIE, d, emetteur)) throw ECommande("aucune connexion");
        return std::string("ok");
    }
    if (c == "verrou_exclusif") {
        Exiger(m, 2, 2);
        return pousser(CM_VERROU_MODE_EXCLUSIF_MODIFIE, {Octet(m[1]), Octet(m[2])});
    }
    if (c == "reponse_dem_exclusif" || c == "reponse_lib_exclusif" || c == "reponse_traitement_long") {
        Exiger(m, 1, 1);
        const std::uint32_t code = c == "reponse_dem_exclusif"   ? CM_REPONDRE_DEM_MODE_EXCLUSIF
                                   : c == "reponse_lib_exclusif" ? CM_REPONDRE_LIB_MODE_EXCLUSIF
                                                                 : CM_REPONDRE_TRAITEMENT_LONG;
        return pousser(code, {Octet(m[1])});
    }
    if (c == "traitement_long") {
        Exiger(m, 1, 1);
        // 202 bytes in which only byte 0, the started/finished flag, is set.
        Octets d(202, 0);
        d[0] = Octet(m[1]);
        return pousser(CM_TRAITEMENT_LONG_MODIFIE, d);
    }
    if (c == "message") {
        // The target number cible goes at offset 4 (0 when broadcast) and the text at 32, at most
        // 255. No argument count is checked, so an empty message is sent too.
        Octets d(296, 0);
        octets_le::EcrireU32(d.data() + 4, cible);
        EcrireChaineCourte(d.data() + 32, VersCP1252(Reste(m, 1)), 255);
        return pousser(CM_ENVOYER_MESSAGE, d);
    }
    if (c == "reconnexion") return pousser(CM_RECONNEXION, {});
    if (c == "deconnexion") {
        Exiger(m, 1, 2);
        Octets d(kTailleDeconnexion, 0);
        d[0] = Octet(m[1]);
        // The cause's parameter: for a ban (cause 7) its length in days.
        if (m.size() == 3) {
            double duree = 0;
            try {
                std::size_t fin = 0;
                // The duration is a double that must use the whole word: "deconnexion 7 3" writes
                // 3.0 at offset 8, while "3j" is refused.
                duree = std::stod(m[2], &fin);
                if (fin != m[2].size()) throw ECommande("durée invalide : " + m[2]);
            } catch (const std::logic_error&) {
                throw ECommande("durée invalide : " + m[2]);
            }
            octets_le::EcrireF64(d.data() + 8, duree);
        }
        // When no connection receives the order, pousser throws and nothing is closed.
        pousser(CM_DECONNEXION, d);
        Fermer(cible);
        return "ok";
    }
    if (c == "morceau_non_sollicite") {
        Exiger(m, 2, 2);
        Octets d(kTailleEnvoyerStream, 0);
        // Kind and count are each written as four bytes; the kind goes through Octet, so it cannot
        // exceed 255.
        octets_le::EcrireU32(d.data(), Octet(m[1]));
        octets_le::EcrireU32(d.data() + 4, Nombre(m[2]));
        return pousser(CM_ENVOYER_STREAM, d);
    }
    if (c == "recu") {
        // The data of the last order of that code a client sent: "ok <connection> <hex>".
        Exiger(m, 1, 1);
        const std::uint32_t code = Code(m[1]);
        // Searches the received orders from the newest back. With cnx= only that connection's
        // orders match.
        for (auto it = etat_->Recus.rbegin(); it != etat_->Recus.rend(); ++it)
            if (it->Code == code && (cible == 0 || it->Connexion == cible))
                return "ok " + std::to_string(it->Connexion) + " " + HexTexte(it->Donnees);
        throw ECommande("aucun " + NomCode(code) + " reçu");
    }
    if (c == "host") {
        // With a version: that version in this record only (the version answer keeps the peer's own).
        Exiger(m, 0, 1);
        if (m.size() == 1) return pousser(CM_ENVOYER_HOST, EnregistrementHost(*etat_, false));
        // The version is swapped in only to build this record and then restored. Since LireVersion
        // assigns nothing on a bad text, an error leaves the peer's own version intact.
        const TypeVersion propre = etat_->Version;
        LireVersion(m[1], etat_->Version);
        const Octets host = EnregistrementHost(*etat_, false);
        etat_->Version = propre;
        return pousser(CM_ENVOYER_HOST, host);
    }
    if (c == "host_ident") {
        Exiger(m, 1, 1);
        p.HostALOuverture = Booleen(m[1]);
        return "ok";
    }
    if (c == "demander_stream") {
        Exiger(m, 1, 1);
        return pousser(CM_DEMANDER_STREAM, {Octet(m[1])});
    }
    if (c == "stream_recu") {
        // The last stream of that kind a client served: "ok <size> <hex>".
        Exiger(m, 1, 1);
        const auto it = etat_->StreamsRecus.find(Octet(m[1]));
        if (it == etat_->StreamsRecus.end()) throw ECommande("aucun stream de ce genre reçu");
        return "ok " + std::to_string(it->second.size()) + " " + HexTexte(it->second);
    }
    if (c == "brut") {
        Exiger(m, 1, 2);
        // Without HEX the order is sent with no data.
        return pousser(Code(m[1]), m.size() == 3 ? Hex(m[2]) : Octets{});
    }
    if (c == "fermer") {
        Exiger(m, 0, 0);
        Fermer(cible);
        return "ok";
    }
    if (c == "decouper") {
        Exiger(m, 1, 1);
        // The list is cleared before parsing. So "decouper 3,0" leaves [3] in place and replies
        // with the zero-size error.
        p.Decoupage.clear();
        if (m[1] == "off") return "ok";
        std::stringstream ds(m[1]);
        for (std::string x; std::getline(ds, x, ',');) {
            const std::uint32_t n = Nombre(x);
            if (n == 0) throw ECommande("morceau de taille 0");
            p.Decoupage.push_back(n);
        }
        return "ok";
    }
    if (c == "clair_apres_auth") {
        Exiger(m, 1, 1);
        p.ClairApresAuthentification = Booleen(m[1]);
        return "ok";
    }
    if (c == "taille_ordre") {
        Exiger(m, 2, 2);
        // "off" removes the false length for that code; any other value sets or replaces it.
        if (m[2] == "off")
            p.TaillesErronees.erase(Code(m[1]));
        else
            p.TaillesErronees[Code(m[1])] = Nombre(m[2]);
        return "ok";
    }
    // The comma operator sets the flag and then yields "ok" as the return value; the same holds
    // for the next three lines.
    if (c == "empreinte_erronee") return p.EmpreinteErronee = true, "ok";
    if (c == "longueur_excessive") return p.LongueurExcessive = true, "ok";
    if (c == "compte_zero") return p.CompteZero = true, "ok";
    if (c == "morceau_excessif") return p.MorceauExcessif = true, "ok";
    if (c == "mode0") {
        Exiger(m, 1, 1);
        p.Mode0 = Booleen(m[1]);
        return "ok";
    }
    if (c == "pause_morceaux") {
        Exiger(m, 1, 1);
        // 0 goes through ReprendreMorceaux, so held work on each connection is resumed, not just
        // the flag cleared.
        if (Booleen(m[1]))
            p.PauseMorceaux = true;
        else
            ReprendreMorceaux();
        return "ok";
    }
    if (c == "silence") {
        Exiger(m, 1, 1);
        p.Silence = Booleen(m[1]);
        return "ok";
    }
    if (c == "indisponibilite") {
        // The base changed as another client (the timetable office) changes it: every connection gets the
        // orders, as from the database server.
        Exiger(m, 5, 5);
        const std::string nom = m[1];
        const std::uint32_t jour = Nombre(m[2]), demi = Nombre(m[3]), semaine = Nombre(m[4]);
        const bool indisponible = Booleen(m[5]);
        // The change goes through ChangerBase, so the served kind-0 stream is refreshed. Each
        // resulting order is broadcast to every connected client, with cnx= ignored. When it is
        // not applied, the base's error text is the reply.
        const TResultatEcritureWeb r = etat_->ChangerBase(
            [&](TBaseFlux& b) { return MarquerIndisponibilite(b, nom, jour, demi, semaine, indisponible); });
        if (!r.Applique) throw ECommande(r.Erreur);
        for (const auto& ordre : r.Ordres)
            etat_->Diffuser(CM_ENVOYER_ORDRE_MODIF, ordre, 0);
        return "ok";
    }
    if (c == "host_ancien") {
        Exiger(m, 1, 1);
        p.HostAncien = Booleen(m[1]);
        return "ok";
    }
    throw ECommande("commande inconnue : " + c);
}

std::unique_ptr<TPairBaseDonnees> DemarrerPairEssai(TOptionsPair Options) {
    // A scenario without users is replaced by the test scenario. Both ports are forced to 0 so the
    // system picks free ones, which PortTcp and PortUdp then report. A start failure throws
    // runtime_error with the error text.
    if (Options.Scenario.Utilisateurs.empty()) Options.Scenario = ScenarioEssai();
    Options.PortTcp = 0;
    Options.PortUdp = 0;
    auto pair = std::make_unique<TPairBaseDonnees>(std::move(Options));
    std::string erreur;
    if (!pair->Demarrer(erreur)) throw std::runtime_error(erreur);
    return pair;
}

}  // namespace dbpeer
