// Test support of the web sessions: a hand-set clock, a key source that draws known keys, a teachers' source,
// and a script client written from the protocol (framing, order numbers, the payload codings).
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "dataengines/xi/verrou_xi.h"
#include "webserver/crypto/charge_session.h"
#include "webserver/publishing/sessions/analyse_requete_xml.h"
#include "webserver/xml/xml_donnees.h"

namespace essai_sessions {

// Keys "Cle00000000000001", "Cle00000000000002", ... (16 characters each).
class TClesConnues {
  public:
    std::string operator()(int Nombre) {
        std::string n = std::to_string(++compteur_);
        std::string cle = "Cle" + std::string(static_cast<std::size_t>(Nombre) - 3 - n.size(), '0') + n;
        return cle;
    }

  private:
    int compteur_ = 0;
};

class TSourceEnseignants : public ISourceRessourcesWeb {
  public:
    struct TEnseignant {
        std::string MotDePasse;
        std::int32_t Ident = 0;
    };
    std::map<std::int32_t, TEnseignant> Lignes;
    // Whether each read ran read-only (XiLectureSeule), as the session layer makes it. Sessions read from
    // several threads at once: the record is kept under a lock (the rows are only read).
    std::vector<bool> LecturesSeules;
    bool LireEnseignant(std::int32_t Numero, std::string& MotDePasse, std::int32_t& Ident) override {
        {
            const std::lock_guard<std::mutex> verrou(verrou_);
            LecturesSeules.push_back(XiLectureSeule());
        }
        const auto it = Lignes.find(Numero);
        if (it == Lignes.end()) return false;
        MotDePasse = it->second.MotDePasse;
        Ident = it->second.Ident;
        return true;
    }

  private:
    std::mutex verrou_;
};

// A typed element as the script client writes it.
inline std::string Type(std::string_view Nom, int T, std::string_view Valeur) {
    return "<" + std::string(Nom) + " T=\"" + std::to_string(T) + "\"><![CDATA[" + std::string(Valeur) +
           "]]></" + std::string(Nom) + ">";
}
inline std::string Requete(std::string_view Fonction, std::string_view Contenu = "") {
    return "<" + std::string(Fonction) + ">" + std::string(Contenu) + "</" + std::string(Fonction) + ">";
}

// One answer cut at its framing.
struct TTrame {
    bool Valide = false;
    std::string Session;
    std::string Ordre;   // coded
    std::string Charge;  // coded
};
inline TTrame Decouper(const std::string& Reponse) {
    TTrame t;
    const auto a = Reponse.find("##");
    const auto b = Reponse.find("&&", a == std::string::npos ? 0 : a);
    if (a == std::string::npos || b == std::string::npos) return t;
    t.Valide = true;
    t.Session = Reponse.substr(0, a);
    t.Ordre = Reponse.substr(a + 2, b - a - 2);
    t.Charge = Reponse.substr(b + 2);
    return t;
}

inline std::string ValeurDe(const std::string& Xml, std::string_view Nom);

// The script client: a session number, key 3 once the parameters gave it ("ChallengeBis"), the session key
// once authenticated, the order numbers (each call sends one more than the last order number received, coded
// with key 3 before authentication and with key 1 after; the opening call sends "0").
class TClientScript {
  public:
    TClientScript(Objet_AnalyseRequeteXML& Serveur, std::string Adresse = "127.0.0.1")
        : serveur_(Serveur), adresse_(std::move(Adresse)) {}

    // Calls a function; answers the decoded answer text ("" for an empty or refused answer). Cryptage is used
    // once authenticated ("AES", "Aucun", or anything else for the checked payload).
    std::string Appeler(std::string_view Fonction, const std::string& Xml, std::string Cryptage = "MD5") {
        std::string charge, ordre;
        if (cle1_.empty()) {
            charge = ChiffrerChargeSession(Xml, "", 2);
            ordre = cle3_.empty() ? "0" : ChiffrerChargeSession(std::to_string(++ordreEnvoye_), cle3_, 1);
        } else {
            ++ordreEnvoye_;
            ordre = ChiffrerChargeSession(std::to_string(ordreEnvoye_), cle1_, 1);
            charge = Cryptage == "Aucun" ? Xml : ChiffrerChargeSession(Xml, cle1_, Cryptage == "AES" ? 1 : 2);
        }
        SessionTraitee = -1;
        Brut = serveur_.TraiterAppelFonction(adresse_, std::to_string(session_), Cryptage, charge, Fonction,
                                             ordre, &SessionTraitee);
        Trame = Decouper(Brut);
        if (!Trame.Valide) return {};
        if (Trame.Session != "0") session_ = std::stoi(Trame.Session);
        OrdreRecu = DechiffrerChargeSession(Trame.Ordre, cle1_, 1);
        if (!OrdreRecu.empty()) ordreEnvoye_ = static_cast<std::uint32_t>(std::stoul(OrdreRecu));
        if (!cle1_.empty() && Cryptage == "Aucun") return Trame.Charge;
        std::string reponse = DechiffrerChargeSession(Trame.Charge, cle1_, 2);
        if (cle1_.empty() && cle3_.empty() && Fonction == "FonctionParametres")
            cle3_ = ValeurDe(reponse, "ChallengeBis");
        return reponse;
    }
    // Key 3 as the client proves it (empty: order numbers go uncoded, as an outsider's would).
    void SetCle3(std::string Cle3) { cle3_ = std::move(Cle3); }
    const std::string& Cle3() const { return cle3_; }

    // After a successful authentication: the session key is "Cle" deciphered with the password.
    void PrendreCle(const std::string& Cle1, std::uint32_t OrdreCourant) {
        cle1_ = Cle1;
        ordreEnvoye_ = OrdreCourant;
    }
    void SetOrdreEnvoye(std::uint32_t Ordre) { ordreEnvoye_ = Ordre; }
    std::int32_t Session() const { return session_; }
    void SetSession(std::int32_t Session) { session_ = Session; }

    std::string Brut;
    TTrame Trame;
    std::int32_t SessionTraitee = -1;  // the session that handled the last call (-1: none)
    std::string OrdreRecu;

  private:
    Objet_AnalyseRequeteXML& serveur_;
    std::string adresse_;
    std::int32_t session_ = 0;
    std::string cle1_;
    std::string cle3_;
    std::uint32_t ordreEnvoye_ = 0;
};

// The text of the typed element Nom of an answer (the first one anywhere), or "" when absent.
inline std::string ValeurDe(const std::string& Xml, std::string_view Nom) {
    if (Xml.empty()) return {};
    TDocumentXml d = TXmlDonnees::CreerDocument(Xml, "", false);
    const pugi::xml_node n = d->find_node([&](pugi::xml_node x) { return Nom == x.name(); });
    return n ? n.child_value() : std::string();
}
inline bool Present(const std::string& Xml, std::string_view Nom) {
    if (Xml.empty()) return false;
    TDocumentXml d = TXmlDonnees::CreerDocument(Xml, "", false);
    return static_cast<bool>(d->find_node([&](pugi::xml_node x) { return Nom == x.name(); }));
}
// The number of child elements of the document element.
inline int NombreFils(const std::string& Xml) {
    TDocumentXml d = TXmlDonnees::CreerDocument(Xml, "", false);
    int n = 0;
    for (pugi::xml_node x : d->document_element().children())
        if (x.type() == pugi::node_element) ++n;
    return n;
}

}  // namespace essai_sessions
