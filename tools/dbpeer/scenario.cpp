/*
 * Reads the user scenario JSON into TScenario, with every text converted from UTF-8 to CP1252, and
 * builds from its entries the little-endian wire records for users, user profiles, server profiles
 * and assignments. LireScenario reads a file and hands its text to LireScenarioTexte, which
 * ScenarioEssai also uses on a built-in text. The Enregistrement functions each turn one entry
 * into its record. MettreAJourUtilisateur goes the other way, writing a scrambled user record back
 * into the matching entry. IdentifiantLibre picks an identifier that no user holds yet.
 */
#include "scenario.h"

#include <arpa/inet.h>

#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QString>
#include <stdexcept>

#include "clientserver/codec/codage.h"
#include "clientserver/codec/envoi_host.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/protocole.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "foundation/text/code_page.h"
#include "foundation/text/majuscules_ascii.h"

namespace dbpeer {
namespace {

using Octets = std::vector<std::uint8_t>;

// Four little-endian bytes appended at the end; for example 5 becomes 05 00 00 00.
void AjouterU32(Octets& o, std::uint32_t v) {
    std::uint8_t b[4];
    octets_le::EcrireU32(b, v);
    o.insert(o.end(), b, b + 4);
}

// A u32 byte count, then the raw bytes with no terminator; an empty code adds only four zero
// bytes.
void AjouterTexteCode(Octets& o, const std::string& code) {
    AjouterU32(o, static_cast<std::uint32_t>(code.size()));
    o.insert(o.end(), code.begin(), code.end());
}

// The holder's coded form (TexteCode) goes on the wire, not the clear text it was built from.
void AjouterLogin(Octets& o, const std::string& texte) {
    TLogin l(texte);
    AjouterTexteCode(o, l.TexteCode());
}

// A missing or non-string key yields an empty string before the conversion, so absent text fields
// read as empty.
std::string Texte(const QJsonObject& o, const char* cle) {
    return VersCP1252(o.value(cle).toString().toStdString());
}

// A missing key gives an empty array, so a scenario without, say, "affectations" still reads.
// Every element is checked here, so the callers' loops can call toObject without checking again.
QJsonArray Tableau(const QJsonObject& racine, const char* cle, const std::string& origine) {
    const QJsonValue v = racine.value(cle);
    if (v.isUndefined()) return {};
    if (!v.isArray()) throw std::runtime_error(origine + " : \"" + cle + "\" n'est pas un tableau");
    for (const auto& e : v.toArray())
        if (!e.isObject())
            throw std::runtime_error(origine + " : \"" + cle + "\" contient autre chose qu'un objet");
    return v.toArray();
}

}  // namespace

// Goes through code page 1252; if that conversion reports failure, Qt's Latin-1 conversion of the
// same text is returned instead.
std::string VersCP1252(const std::string& Utf8) {
    const QString q = QString::fromUtf8(Utf8.data(), static_cast<qsizetype>(Utf8.size()));
    std::string r;
    if (!detail::UTF16VersMultiOctet(q.toStdU16String(), 1252, r)) return q.toLatin1().toStdString();
    return r;
}

// The reverse path, with the same kind of Latin-1 fallback when the code-page conversion fails.
std::string DepuisCP1252(const std::string& Octets) {
    std::u16string r;
    if (!detail::MultiOctetVersUTF16(Octets, 1252, r))
        return QString::fromLatin1(Octets.data()).toStdString();
    return QString::fromStdU16String(r).toStdString();
}

TScenario LireScenarioTexte(const std::string& Json, const std::string& Origine) {
    QJsonParseError erreur{};
    const QJsonDocument doc =
        QJsonDocument::fromJson(QByteArray(Json.data(), static_cast<qsizetype>(Json.size())), &erreur);
    // A parse error gives a null document, and valid JSON whose top level is not an object is
    // refused as well.
    if (doc.isNull() || !doc.isObject())
        throw std::runtime_error(Origine + " : JSON illisible (" + erreur.errorString().toStdString() + ")");
    const QJsonObject racine = doc.object();
    TScenario s;
    s.Base = Texte(racine, "base");
    for (const auto& e : Tableau(racine, "utilisateurs", Origine)) {
        const QJsonObject o = e.toObject();
        TUtilisateurScenario u;
        // Missing numbers read as 0 and missing booleans as false, which matches the struct
        // defaults.
        u.Numero = o.value("numero").toInt();
        u.Code = Texte(o, "code");
        u.Nom = Texte(o, "nom");
        u.Identifiant = Texte(o, "identifiant");
        u.MotDePasse = Texte(o, "motDePasse");
        u.TexteAcces = Texte(o, "texteAcces");
        u.MotDePasseModifiable = o.value("motDePasseModifiable").toBool();
        u.Texte = Texte(o, "texte");
        u.PeutAdministrer = o.value("peutAdministrer").toBool();
        // Without "reponseLogin" the object is empty, so both the result and the status default to
        // 0.
        const QJsonObject rl = o.value("reponseLogin").toObject();
        u.ResultatLogin = static_cast<std::uint8_t>(rl.value("resultat").toInt(0));
        u.StatutLogin = static_cast<std::uint8_t>(rl.value("statut").toInt(0));
        s.Utilisateurs.push_back(std::move(u));
    }
    for (const auto& e : Tableau(racine, "profilsUtilisateurs", Origine)) {
        const QJsonObject o = e.toObject();
        TProfilUtilisateurScenario p;
        p.Numero = o.value("numero").toInt();
        p.Nom = Texte(o, "nom");
        // The kind defaults to 1, the same as TProfilUtilisateurScenario.
        p.Genre = static_cast<std::uint8_t>(o.value("genre").toInt(1));
        // Every two hex digits give one byte of rights. At most 32 bytes (256 rights) are kept:
        // extra bytes are ignored, and a shorter string leaves the rest at zero.
        const QByteArray droits = QByteArray::fromHex(o.value("droits").toString().toLatin1());
        for (int i = 0; i < 32 && i < droits.size(); ++i)
            p.Droits[static_cast<std::size_t>(i)] = static_cast<std::uint8_t>(droits[i]);
        p.DeconnexionAutomatique = o.value("deconnexionAutomatique").toBool();
        // The delay defaults to 900 when absent.
        p.Delai = o.value("delai").toInt(900);
        s.ProfilsUtilisateurs.push_back(std::move(p));
    }
    for (const auto& e : Tableau(racine, "profilsServeurs", Origine)) {
        const QJsonObject o = e.toObject();
        TProfilServeurScenario p;
        p.Numero = o.value("numero").toInt();
        p.Nom = Texte(o, "nom");
        p.Port = Texte(o, "port");
        p.Chemin = Texte(o, "chemin");
        p.Poste = Texte(o, "poste");
        p.Adresse = Texte(o, "adresse");
        p.Chargee = o.value("chargee").toBool();
        p.Publiee = o.value("publiee").toBool();
        s.ProfilsServeurs.push_back(std::move(p));
    }
    for (const auto& e : Tableau(racine, "affectations", Origine)) {
        const QJsonObject o = e.toObject();
        // The brace order follows TAffectationScenario's fields: number, server profile, user
        // profile, user.
        s.Affectations.push_back({o.value("numero").toInt(), o.value("profilServeur").toInt(),
                                  o.value("profilUtilisateur").toInt(), o.value("utilisateur").toInt()});
    }
    return s;
}

TScenario LireScenario(const std::string& Chemin) {
    QFile f(QString::fromStdString(Chemin));
    // Read and parse errors both name this path, because it is passed as the origin.
    if (!f.open(QIODevice::ReadOnly)) throw std::runtime_error(Chemin + " : lecture impossible");
    const QByteArray contenu = f.readAll();
    return LireScenarioTexte(contenu.toStdString(), Chemin);
}

TScenario ScenarioEssai() {
    static const char* const texte = R"({
  "base": "ESSAI.SMP",
  "utilisateurs": [
    {"numero": 1, "code": "KXF", "nom": "Superviseur", "identifiant": "superviseur", "motDePasse": "secret",
     "motDePasseModifiable": true, "texte": "T", "peutAdministrer": true,
     "reponseLogin": {"resultat": 0, "statut": 0}},
    {"numero": 2, "code": "HWK", "nom": "Invité", "identifiant": "invite", "motDePasse": "",
     "motDePasseModifiable": false, "texte": "", "peutAdministrer": false,
     "reponseLogin": {"resultat": 0, "statut": 2}},
    {"numero": 3, "code": "BLO", "nom": "Bloqué", "identifiant": "bloque", "motDePasse": "x",
     "reponseLogin": {"resultat": 1, "statut": 6}}
  ],
  "profilsUtilisateurs": [
    {"numero": 1, "nom": "Administration", "genre": 0,
     "droits": "FEFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFFF", "deconnexionAutomatique": true,
     "delai": 600}
  ],
  "profilsServeurs": [
    {"numero": 5, "nom": "Principal", "port": "49300", "chemin": "C:\\Bases\\ESSAI.SMP", "poste": "POSTE1",
     "adresse": "127.0.0.1", "chargee": true, "publiee": false}
  ],
  "affectations": [ {"numero": 9, "profilServeur": 5, "profilUtilisateur": 1, "utilisateur": 1} ]
})";
    ;
    // The built-in text goes through the same parser, and its label is the origin in any error.
    return LireScenarioTexte(texte, "scénario d'essai");
}

std::vector<std::uint8_t> EnregistrementUtilisateur(const TUtilisateurScenario& U) {
    Octets o;
    // The fields follow the order given for the user record in scenario.h, with texts coded
    // through TLogin and TMotDePasse.
    AjouterU32(o, static_cast<std::uint32_t>(U.Numero));
    AjouterLogin(o, U.Nom);
    AjouterLogin(o, U.Code);
    AjouterLogin(o, U.Identifiant);
    TMotDePasse m(U.MotDePasse);
    AjouterTexteCode(o, m.TexteCode());
    o.push_back(U.MotDePasseModifiable ? 1 : 0);
    // Only the first 20 bytes of the text are sent; a shorter text goes unchanged.
    AjouterTexteCode(o, U.Texte.substr(0, 20));
    o.push_back(U.PeutAdministrer ? 1 : 0);
    return o;
}

std::vector<std::uint8_t> EnregistrementProfilUtilisateur(const TProfilUtilisateurScenario& P) {
    Octets o;
    AjouterU32(o, static_cast<std::uint32_t>(P.Numero));
    AjouterLogin(o, P.Nom);
    o.push_back(P.Genre);
    // The kind byte followed by a zero byte forms the u16 little-endian kind.
    o.push_back(0);
    // Right n is bit n%8 of Droits[n/8], least significant bit first. For example, Droits[0] =
    // 0xFE grants rights 1 to 7, and right 9 is bit 1 of Droits[1]. Byte 0 is always 0, whatever
    // bit 0 holds.
    for (int n = 0; n < 256; ++n)
        o.push_back(n != 0 && (P.Droits[static_cast<std::size_t>(n / 8)] >> (n % 8) & 1) ? 1 : 0);
    o.push_back(P.DeconnexionAutomatique ? 1 : 0);
    AjouterU32(o, static_cast<std::uint32_t>(P.Delai));
    return o;
}

std::vector<std::uint8_t> EnregistrementProfilServeur(const TProfilServeurScenario& P) {
    // The buffer is zero-filled at its fixed size. Each short string gets its maximum length plus
    // one byte: the name at 4, up to 32 characters, ends just before the port at 37.
    Octets o(kTailleProfilServeur, 0);
    octets_le::EcrireI32(o.data(), P.Numero);
    EcrireChaineCourte(o.data() + 4, P.Nom, 32);
    EcrireChaineCourte(o.data() + 37, P.Port, 30);
    EcrireChaineCourte(o.data() + 68, P.Chemin, 255);
    EcrireChaineCourte(o.data() + 324, P.Poste, 30);
    sockaddr_in adresse{};
    adresse.sin_family = AF_INET;
    bool ok = false;
    // The port text is read as a decimal number; one that does not parse goes as port 0.
    const int port = QString::fromStdString(P.Port).toInt(&ok);
    adresse.sin_port = htons(ok ? static_cast<std::uint16_t>(port) : 0);
    in_addr a{};
    if (!P.Adresse.empty() && inet_pton(AF_INET, P.Adresse.c_str(), &a) == 1) adresse.sin_addr = a;
    EcrireSockaddrIn(o.data() + kPositionAdresseProfilServeur, adresse);
    o[372] = P.Chargee ? 1 : 0;
    o[373] = P.Publiee ? 1 : 0;
    // Bytes 374, 375 and 656 are set to 1 whatever the scenario says.
    o[374] = 1;
    o[375] = 1;
    o[656] = 1;
    return o;
}

std::vector<std::uint8_t> EnregistrementAffectation(const TAffectationScenario& A) {
    Octets o(20, 0);
    octets_le::EcrireI32(o.data(), A.Numero);
    octets_le::EcrireI32(o.data() + 4, A.ProfilServeur);
    octets_le::EcrireI32(o.data() + 8, A.ProfilUtilisateur);
    octets_le::EcrireI32(o.data() + 12, A.Utilisateur);
    // The mark byte is always 1; bytes 17 to 19 stay zero.
    o[16] = 1;
    return o;
}

std::string IdentifiantLibre(const std::vector<TUtilisateurScenario>& Utilisateurs, const std::string& Code) {
    std::string base;
    // Only ASCII A–Z are lowered, and other bytes are kept, so "KXF" becomes "kxf".
    for (const char c : Code)
        base.push_back(c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c);
    const auto pris = [&Utilisateurs](const std::string& Identifiant) {
        for (const auto& u : Utilisateurs)
            if (MajusculesAscii(u.Identifiant) == MajusculesAscii(Identifiant)) return true;
        return false;
    };
    std::string identifiant = base;
    // Tries the base first, then base2, base3 and so on. If "kxf" and "kxf2" are taken, the result
    // is "kxf3". Because the match ignores ASCII case, an identifier "KXF" also counts as taken.
    for (int n = 2; pris(identifiant); ++n)
        identifiant = base + std::to_string(n);
    return identifiant;
}

bool MettreAJourUtilisateur(std::vector<TUtilisateurScenario>& Utilisateurs, const std::uint8_t* Donnees,
                            std::uint32_t Taille) {
    TUtilisateur lu;
    // Null data or a record that cannot be read returns false without touching any user.
    if (Donnees == nullptr || !TBaseUtilisateurs::LireUtilisateurCrypte(Donnees, Taille, lu)) return false;
    for (auto& u : Utilisateurs) {
        // Only the first user with the record's number is updated.
        if (u.Numero != lu.Numero) continue;
        u.Nom = lu.Nom;
        u.Code = lu.Code;
        u.Identifiant = lu.Identifiant;
        TMotDePasse m;
        // The password's coded form is decoded back to clear text, which is what the scenario
        // keeps.
        m.SetTexteCode(lu.MotDePasseCode);
        u.MotDePasse = m.LireTexte();
        // The empty password travels as its sentinel.
        if (u.MotDePasse == ReglagesProtocole().SentinelleMotDePasse) u.MotDePasse.clear();
        u.MotDePasseModifiable = lu.MotDePasseModifiable;
        u.Texte = lu.Texte;
        u.PeutAdministrer = lu.PeutAdministrer;
        return true;
    }
    // No user carries the record's number, so nothing changes.
    return false;
}

}  // namespace dbpeer
