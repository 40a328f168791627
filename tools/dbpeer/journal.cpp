/*
 * Turns the peer's protocol traffic into JSON lines. NomCode and CodeDepuisTexte convert between a
 * CM_ code and its name, or its number in text. ChampsOrdre picks the known fields out of a
 * message payload according to its code. TJournal wraps a message or an event into one compact
 * JSON object per line. Every line is kept in memory and, once Ouvrir has opened a file, is also
 * appended and flushed to it. Payload reads are bounded by the given size: a 32-bit field that
 * does not fit comes out as -1, and a missing byte field is left out.
 */
#include "journal.h"

#include <QFile>
#include <QJsonDocument>
#include <QString>
#include <cstdio>
#include <map>
#include <stdexcept>

#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/protocole.h"

namespace dbpeer {
namespace {

// The map is built once, on the first call. TV_NOM pairs each constant with its own spelling
// through the # operator, so the name shown is the constant's identifier. If two constants shared
// a value, the map would keep only the first of them.
const std::map<std::uint32_t, const char*>& Noms() {
    static const std::map<std::uint32_t, const char*> noms = {
#define TV_NOM(c) {c, #c}
        TV_NOM(CM_DEMANDER_PRESENCE),
        TV_NOM(CM_SIGNALER_PRESENCE),
        TV_NOM(CM_DEMANDER_HOST),
        TV_NOM(CM_ENVOYER_HOST),
        TV_NOM(CM_ENVOYER_MESSAGE),
        TV_NOM(CM_DEMANDER_INFOS_UTILISATEURS),
        TV_NOM(CM_ENVOYER_UTILISATEUR),
        TV_NOM(CM_FIN_ENVOI_INFOS_UTILISATEURS),
        TV_NOM(CM_CREER_UTILISATEUR),
        TV_NOM(CM_MODIFIER_UTILISATEUR),
        TV_NOM(CM_SUPPRIMER_UTILISATEUR),
        TV_NOM(CM_LOGIN),
        TV_NOM(CM_LOGOUT),
        TV_NOM(CM_REPONDRE_LOGIN),
        TV_NOM(CM_DEMANDER_IDENTIFICATION),
        TV_NOM(CM_REPONDRE_IDENTIFICATION),
        TV_NOM(CM_DEMANDER_AUTHENTIFICATION),
        TV_NOM(CM_REPONDRE_AUTHENTIFICATION),
        TV_NOM(CM_DEMANDER_STREAM),
        TV_NOM(CM_STREAM_PRET),
        TV_NOM(CM_STREAM_REFUSE),
        TV_NOM(CM_DEMANDER_STREAM_SUIVANT),
        TV_NOM(CM_ENVOYER_STREAM),
        TV_NOM(CM_STREAM_BIEN_RECU),
        TV_NOM(CM_REPONDRE_DEM_MODE_EXCLUSIF),
        TV_NOM(CM_REPONDRE_LIB_MODE_EXCLUSIF),
        TV_NOM(CM_MODE_EXCLUSIF_MODIFIE),
        TV_NOM(CM_VERROU_MODE_EXCLUSIF_MODIFIE),
        TV_NOM(CM_ENVOYER_REQUETE),
        TV_NOM(CM_REPONDRE_REQUETE),
        TV_NOM(CM_ENVOYER_OrdreReseau),
        TV_NOM(CM_REPONDRE_OrdreReseau),
        TV_NOM(CM_DEBUT_REQUETE),
        TV_NOM(CM_FIN_REQUETE),
        TV_NOM(CM_SIGNALER_FERMETURE_BASE),
        TV_NOM(CM_ENVOYER_ORDRE_MODIF),
        TV_NOM(CM_ENVOYER_ORDRES_MODIFS),
        TV_NOM(CM_ENVOYER_ORDRE_MODIF_UTIL),
        TV_NOM(CM_REPONDRE_ORDRE_UTIL),
        TV_NOM(CM_DECONNEXION),
        TV_NOM(CM_RECONNEXION),
        TV_NOM(CM_REPONDRE_TRAITEMENT_LONG),
        TV_NOM(CM_TRAITEMENT_LONG_MODIFIE),
        TV_NOM(CM_DEMANDER_PROFILS_SRV),
        TV_NOM(CM_ENVOYER_PROFIL_SRV),
        TV_NOM(CM_FIN_ENVOI_PROFILS_SRV),
        TV_NOM(CM_CREER_PROFIL_SRV),
        TV_NOM(CM_MODIFIER_PROFIL_SRV),
        TV_NOM(CM_SUPPRIMER_PROFIL_SRV),
        TV_NOM(CM_CREER_PROFIL_UTIL),
        TV_NOM(CM_MODIFIER_PROFIL_UTIL),
        TV_NOM(CM_SUPPRIMER_PROFIL_UTIL),
        TV_NOM(CM_ENVOYER_PROFIL_UTIL),
        TV_NOM(CM_ENVOYER_AFFECTATION_UTIL),
        TV_NOM(CM_CREER_AFFECTATION_UTIL),
        TV_NOM(CM_MODIFIER_AFFECTATION_UTIL),
        TV_NOM(CM_SUPPRIMER_AFFECTATION_UTIL),
        TV_NOM(CM_DEMANDER_INFOS_VERSION),
        TV_NOM(CM_ENVOYER_INFOS_VERSION),
        TV_NOM(CM_ENVOYER_IDENT_CONNEXION),
        TV_NOM(CM_REPONSE_HTTP_VIDE),
#undef TV_NOM
    };
    return noms;
}

// Gives lowercase hex with a 0x prefix and no padding, for example 0x80370000 or 0x6.
QString Hex(std::uint32_t v) {
    return QString("0x%1").arg(v, 0, 16);
}

// Reads a little-endian 32-bit field at pos only when pos + 4 <= taille, and returns -1 otherwise.
// The result is a qint64 so that -1 cannot be mistaken for a real value; for example, with taille
// 6 a field at 4 gives -1.
qint64 U32(const std::uint8_t* d, std::uint32_t taille, std::uint32_t pos) {
    return pos + 4 <= taille ? static_cast<qint64>(octets_le::LireU32(d + pos)) : -1;
}

}  // namespace

// An unknown code falls back to bare lowercase hex with no prefix, so 0x80370000 gives "80370000".
// The 16-byte buffer holds the 8 digits and the terminator.
std::string NomCode(std::uint32_t Code) {
    const auto it = Noms().find(Code);
    if (it != Noms().end()) return it->second;
    char texte[16];
    std::snprintf(texte, sizeof texte, "%x", Code);
    return texte;
}

// Names are tried first, by exact match over the whole map. Failing that, stoul with base 0 reads
// decimal, 0x hex or leading-zero octal.
bool CodeDepuisTexte(const std::string& Texte, std::uint32_t& Code) {
    for (const auto& [code, nom] : Noms())
        if (Texte == nom) {
            Code = code;
            return true;
        }
    try {
        std::size_t fin = 0;
        const unsigned long v = std::stoul(Texte, &fin, 0);
        // The whole text must be consumed ("12x" fails) and the value must fit 32 bits. An empty
        // or non-numeric text throws and gives false. Code is written only on success.
        if (fin != Texte.size() || v > 0xFFFFFFFFul) return false;
        Code = static_cast<std::uint32_t>(v);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

// The fields depend on the code, and an unknown code gives an empty object. Every byte read is
// guarded by a size check, and 32-bit reads go through U32.
QJsonObject ChampsOrdre(std::uint32_t Code, const std::uint8_t* d, std::uint32_t n) {
    QJsonObject c;
    switch (Code) {
        case CM_ENVOYER_IDENT_CONNEXION:
            c["a"] = U32(d, n, 0);
            c["b"] = U32(d, n, 4);
            break;
        case CM_ENVOYER_HOST:
            // Two payload shapes are told apart by size. Exactly the server record size decodes
            // the server form, and adds nothing if decoding fails. Any other non-empty payload
            // gives the process kind from byte 0, and the version at 33 only at exactly the client
            // record size.
            if (n == kTailleEnvoiHostServeur) {
                TypeEnvoiHostServeur h;
                if (LireEnvoiHostServeur(d, n, h)) {
                    c["serveur"] = QString::fromLatin1(h.NomServeur.c_str());
                    c["portTcp"] = h.PortTcp;
                    c["version"] = QString("%1.%2.%3.%4")
                                       .arg(h.Version.Majeur)
                                       .arg(h.Version.Mineur)
                                       .arg(h.Version.Release)
                                       .arg(h.Version.Build);
                    c["profilServeur"] = static_cast<qint64>(h.NumeroProfilServeur);
                }
            } else if (n >= 1) {
                c["genreProcess"] = d[0];
                if (n == kTailleEnvoiHostClient) {
                    const TypeVersion v = DecoderVersion(d + 33);
                    c["version"] =
                        QString("%1.%2.%3.%4").arg(v.Majeur).arg(v.Mineur).arg(v.Release).arg(v.Build);
                }
            }
            break;
        case CM_LOGIN:
            c["profilServeur"] = U32(d, n, 0);
            if (n >= 5) c["statutDemande"] = d[4];
            break;
        case CM_REPONDRE_LOGIN:
            if (n >= 2) {
                c["statut"] = d[0];
                c["resultat"] = d[1];
            }
            break;
        case CM_REPONDRE_IDENTIFICATION:
            c["utilisateur"] = U32(d, n, kPositionNumeroUtilisateurIdentification);
            if (n > kPositionStatutIdentification) c["statut"] = d[kPositionStatutIdentification];
            break;
        case CM_REPONDRE_AUTHENTIFICATION:
        case CM_REPONDRE_DEM_MODE_EXCLUSIF:
        case CM_REPONDRE_LIB_MODE_EXCLUSIF:
        case CM_REPONDRE_TRAITEMENT_LONG:
        case CM_SIGNALER_FERMETURE_BASE:
        case CM_STREAM_BIEN_RECU:
        case CM_DEMANDER_STREAM:
            // These single-byte answers and signals show their first byte as "octet".
            if (n >= 1) c["octet"] = d[0];
            break;
        case CM_STREAM_PRET:
            c["genre"] = U32(d, n, 0);
            c["taille"] = U32(d, n, 4);
            break;
        case CM_STREAM_REFUSE:
            if (n >= 1) c["genre"] = d[0];
            break;
        case CM_DEMANDER_STREAM_SUIVANT:
            c["genre"] = U32(d, n, 0);
            c["position"] = U32(d, n, 4);
            c["taille"] = U32(d, n, 8);
            break;
        case CM_ENVOYER_STREAM:
            c["genre"] = U32(d, n, 0);
            c["compte"] = U32(d, n, 4);
            break;
        case CM_ENVOYER_REQUETE:
            // The offsets match the header of the web-entry request the tests send: code at 2,
            // value at 11, length at 15.
            c["requete"] = Hex(static_cast<std::uint32_t>(U32(d, n, 2)));
            c["valeur"] = U32(d, n, 11);
            c["longueur"] = U32(d, n, 15);
            break;
        case CM_REPONDRE_REQUETE:
            if (n >= 1) c["resultat"] = d[0];
            break;
        case CM_ENVOYER_OrdreReseau:
            // The class name is a short string at 7, read only when the whole header is present.
            if (n >= kTailleEnteteOrdreReseau)
                c["classe"] = QString::fromLatin1(LireChaineCourte(d + 7, 128).c_str());
            break;
        case CM_REPONDRE_OrdreReseau:
            if (n >= kTailleEnteteReponseOrdreReseau)
                c["classe"] = QString::fromLatin1(LireChaineCourte(d, 128).c_str());
            break;
        case CM_REPONDRE_ORDRE_UTIL:
            if (n >= 1) c["resultat"] = d[0];
            c["numero"] = U32(d, n, 1);
            break;
        // This is the same layout as a modification order's data: a kind byte, the table at 1, the
        // article at 5.
        case CM_ENVOYER_ORDRE_MODIF:
        case CM_ENVOYER_ORDRE_MODIF_UTIL:
            if (n >= 1) c["genre"] = d[0];
            c["table"] = U32(d, n, 1);
            c["numero"] = U32(d, n, 5);
            break;
        case CM_DECONNEXION:
            if (n >= 1) c["cause"] = d[0];
            break;
        case CM_MODE_EXCLUSIF_MODIFIE:
        case CM_VERROU_MODE_EXCLUSIF_MODIFIE:
            if (n >= 2) {
                c["genreProcess"] = d[0];
                c["etat"] = d[1];
            }
            break;
        case CM_TRAITEMENT_LONG_MODIFIE:
            if (n >= 1) c["enCours"] = d[0];
            break;
        case CM_ENVOYER_UTILISATEUR:
        case CM_ENVOYER_PROFIL_UTIL:
        case CM_ENVOYER_PROFIL_SRV:
        case CM_ENVOYER_AFFECTATION_UTIL:
        case CM_MODIFIER_UTILISATEUR:
        case CM_MODIFIER_PROFIL_UTIL:
        case CM_MODIFIER_PROFIL_SRV:
        case CM_MODIFIER_AFFECTATION_UTIL:
        case CM_SUPPRIMER_UTILISATEUR:
        case CM_SUPPRIMER_PROFIL_UTIL:
        case CM_SUPPRIMER_PROFIL_SRV:
        case CM_SUPPRIMER_AFFECTATION_UTIL:
            // Each user, profile or assignment message shows only its leading 32-bit number.
            c["numero"] = U32(d, n, 0);
            break;
        default:
            break;
    }
    return c;
}

TJournal::TJournal() = default;
TJournal::~TJournal() = default;

// Opens in append and text mode, so earlier content survives. On failure it returns false and
// keeps any file already open; on success the new file replaces it.
bool TJournal::Ouvrir(const std::string& Chemin) {
    auto f = std::make_unique<QFile>(QString::fromStdString(Chemin));
    if (!f->open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) return false;
    fichier_ = std::move(f);
    return true;
}

// Compact JSON has no line breaks, so each object is one line. The line goes into lignes_ even
// without a file; with a file it is flushed at once, so the file holds every line up to the last
// call.
void TJournal::Ecrire(const QJsonObject& o) {
    const QByteArray ligne = QJsonDocument(o).toJson(QJsonDocument::Compact);
    lignes_.push_back(ligne.toStdString());
    if (fichier_) {
        fichier_->write(ligne);
        fichier_->write("\n");
        fichier_->flush();
    }
}

// Writes one line per message: the direction Sens as given, the connection, the code in hex and by
// name, the mode, the payload size and the decoded fields.
void TJournal::Ordre(const char* Sens, std::uint32_t Connexion, std::uint32_t Code, int Mode,
                     const std::uint8_t* Donnees, std::uint32_t Taille) {
    QJsonObject o;
    o["sens"] = Sens;
    o["cnx"] = static_cast<qint64>(Connexion);
    o["code"] = Hex(Code);
    o["nom"] = QString::fromStdString(NomCode(Code));
    o["mode"] = Mode;
    o["taille"] = static_cast<qint64>(Taille);
    o["champs"] = ChampsOrdre(Code, Donnees, Taille);
    Ecrire(o);
}

// Events share the "cnx" key with messages but use sens "evenement", and raison is omitted when
// empty.
void TJournal::Evenement(std::uint32_t Connexion, const std::string& Evenement, const std::string& Raison) {
    QJsonObject o;
    o["sens"] = "evenement";
    o["cnx"] = static_cast<qint64>(Connexion);
    o["evenement"] = QString::fromStdString(Evenement);
    if (!Raison.empty()) o["raison"] = QString::fromStdString(Raison);
    Ecrire(o);
}

}  // namespace dbpeer
