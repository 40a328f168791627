// Fuzz target of the session layer: a session opened with FonctionParametres, then one call whose function,
// coding word and payload come from the input, through Objet_AnalyseRequeteXML.
//
// Input: byte 0 the space asked for at the opening (0 to 5); byte 1 the function (an index into the
// dispatcher's names, or the raw bytes 2.. up to the first "|" as the name when above the list); byte 2 even:
// the rest is coded as the client codes a payload (mode 2 without key), odd: it is sent as it is. What must
// hold: no crash or sanitizer report, and every answer framed: "<slot>##<order>&&<payload>" (the call proves
// the slot's key 3 with its order number, as the opener does, so it is never refused).
//
// Built two ways, as the other fuzz targets: with libFuzzer, or with TV_FUZZ_DRIVER as a plain program with
// its own driver (fixed seed, bounded count and time), run by the tests.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>

#include "webserver/crypto/charge_session.h"
#include "webserver/publishing/sessions/analyse_requete_xml.h"
#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"
#include "webserver/publishing/sessions/entree_appel_fuzz.h"

namespace {

using entree_appel_fuzz::Cadree;

class TSource : public ISourceRessourcesWeb {
  public:
    bool LireEnseignant(std::int32_t Numero, std::string& MotDePasse, std::int32_t& Ident) override {
        if (Numero != 7) return false;
        MotDePasse = "secret";
        Ident = 107;
        return true;
    }
};

struct TBanc {
    std::int64_t Maintenant = 0;
    TSource Source;
    TBufferRequetesTorvendalique Buffer{false};
    Objet_AnalyseRequeteXML Analyse;

    static TComposeursXml Composeurs() {
        TComposeursXml c;
        c.EspacePublie = [](int) { return true; };
        const TComposeurXml lecteur = [](const TContexteComposition&, pugi::xml_node Requete,
                                         pugi::xml_node Racine) {
            // Reads what a composer reads and echoes it.
            for (pugi::xml_node n = Requete.first_child(); n; n = n.next_sibling())
                Racine.append_child(pugi::node_element).set_name("Vu");
            return TResultatComposition::MotDePasseRefuse;
        };
        c.ListeRessources = c.DomaineDePresence = c.EmploiDuTempsGrille = c.EmploiDuTempsListe =
            c.FicheCours = c.ListeDeTDEtOptions = c.KRNCoursMultiple = c.Identification =
                c.MotDePasseOngletValide = c.ListeSeances = c.Disponibilite = lecteur;
        return c;
    }
    TBanc() : Analyse(Composeurs(), &Source, &Buffer, {}, [this] { return Maintenant; }) {}
};

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static TBanc banc;
    if (size < 3) return 0;
    banc.Maintenant += 1801;  // every slot counts as free again: the run never fills them
    entree_appel_fuzz::ViderSiPlein(banc.Buffer);
    const entree_appel_fuzz::TAppel appel = entree_appel_fuzz::LireAppel(data, size);
    const std::string ouverture = banc.Analyse.TraiterAppelFonction(
        "127.0.0.1", std::int64_t{0}, "",
        ChiffrerChargeSession(
            "<FonctionParametres><Espace G=\"" + std::to_string(appel.Espace) + "\"/></FonctionParametres>",
            "", 2),
        "FonctionParametres", "");
    if (!Cadree(ouverture)) std::abort();
    const std::string session = ouverture.substr(0, ouverture.find("##"));
    const std::string charge =
        appel.Drapeaux % 2 == 0 ? ChiffrerChargeSession(appel.Charge, "", 2) : appel.Charge;
    // The next call proves key 3 of the slot, as the opener would (an unpublished space gets none: its
    // later calls are refused with the empty answer).
    const std::int32_t numero = std::stoi(session);
    const std::string ordre =
        numero > 0 ? ChiffrerChargeSession("2", banc.Analyse.Session(numero).Cle(3), 1) : std::string("1");
    const std::string reponse =
        banc.Analyse.TraiterAppelFonction("127.0.0.1", session, "", charge, appel.Fonction, ordre);
    if (!Cadree(reponse)) std::abort();
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include "platform/fuzz_pilote.h"

namespace {

using Octets = std::vector<std::uint8_t>;

Octets Entree(std::uint8_t Espace, std::uint8_t Fonction, std::uint8_t Brut, const std::string& Texte) {
    Octets o{Espace, Fonction, Brut};
    o.insert(o.end(), Texte.begin(), Texte.end());
    return o;
}

std::vector<Octets> Graines() {
    const std::string type =
        "<GenreRessource T=\"1\"><![CDATA[2]]></GenreRessource><GenreRecherche G=\"1\"/>";
    return {
        Entree(1, 2, 0, "<F>" + type + "</F>"),
        Entree(0, 4, 0, "<F>" + type + "<GenreAffichageKRN T=\"1\"><![CDATA[2]]></GenreAffichageKRN></F>"),
        Entree(0, 1, 0, "<F><Traitement N=\"0\"/></F>"),
        Entree(0, 13, 0,
               "<F><NumeroRessource T=\"1\"><![CDATA[7]]></NumeroRessource><Challenge "
               "T=\"3\"><![CDATA[00]]></Challenge></F>"),
        Entree(0, 14, 0, "<F><NumeroIdentRessource T=\"1\"><![CDATA[9]]></NumeroIdentRessource></F>"),
        Entree(4, 200, 0, "Fonction-X.1|<F/>"),
        Entree(2, 5, 1, ChiffrerChargeSession("<F/>", "", 2)),
    };
}

}  // namespace

int main(int argc, char** argv) {
    TMutationFuzz mutation;
    mutation.Entete = 3;  // the space, the function and the coding
    mutation.Morceaux = {"<",    ">",    "</",         "<![CDATA[", "]]>",
                         "&#",   "\"",   "9999999999", "##",        "-1",
                         "G=\"", "N=\"", "T=\"",       "|",         "<Espace G=\"0\"/>"};
    const TPiloteFuzz pilote{"sessions_xml_fuzz", Graines, MuteurFuzz(std::move(mutation)), 37, 256};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
