// The web sessions' layers (slot, order number, payload coding, request parsing, answer saving) around a
// timetable composer, against the composer alone on the same request. The composer here is a stand-in that
// appends N course elements with typed values, as a timetable answer holds; the figures compare the layers'
// cost with that of the answer they carry, at three answer sizes.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "webserver/crypto/charge_session.h"
#include "webserver/publishing/sessions/analyse_requete_xml.h"
#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"
#include "webserver/xml/xml_donnees_modele_produit.h"

namespace {

TComposeurXml ComposeurEmploiDuTemps(int Cours) {
    return [Cours](const TContexteComposition&, pugi::xml_node, pugi::xml_node Racine) {
        pugi::xml_node liste = TXmlDonnees::AjouterNoeud(Racine, "ListeCours");
        for (int i = 0; i < Cours; ++i) {
            pugi::xml_node c =
                TXmlDonneesModeleProduit::AjouterElement(liste, "Cours", 2, i, "Cours", i % 40, true);
            TXmlDonneesModeleProduit::AjouterChaine(c, "Matiere", "Mathematiques appliquees");
            TXmlDonneesModeleProduit::AjouterChaine(c, "Enseignant", "DUPONT Jean");
            TXmlDonneesModeleProduit::AjouterEntier(c, "Duree", 4);
        }
        return TResultatComposition::Compose;
    };
}

class TSource : public ISourceRessourcesWeb {
  public:
    bool LireEnseignant(std::int32_t, std::string& MotDePasse, std::int32_t& Ident) override {
        MotDePasse = "secret";
        Ident = 1;
        return true;
    }
};

const std::string kRequete =
    "<FonctionEmploiDuTemps><GenreRessource T=\"1\"><![CDATA[0]]></GenreRessource>"
    "<GenreAffichageKRN T=\"1\"><![CDATA[1]]></GenreAffichageKRN><Semaine T=\"1\"><![CDATA[12]]></Semaine>"
    "</FonctionEmploiDuTemps>";

std::string Type(const std::string& Nom, int T, const std::string& V) {
    return "<" + Nom + " T=\"" + std::to_string(T) + "\"><![CDATA[" + V + "]]></" + Nom + ">";
}

void BM_ComposeurSeul(benchmark::State& State) {
    const TComposeurXml composeur = ComposeurEmploiDuTemps(static_cast<int>(State.range(0)));
    TDocumentXml requete = TXmlDonnees::CreerDocument(kRequete, "", false);
    TContexteComposition contexte;
    for (auto _ : State) {
        TDocumentXml reponse = TXmlDonnees::CreerDocument("", "", true);
        pugi::xml_node racine = TXmlDonnees::AjouterRacine(reponse, "FonctionEmploiDuTempsReponse");
        composeur(contexte, requete->document_element(), racine);
        benchmark::DoNotOptimize(racine);
    }
}
BENCHMARK(BM_ComposeurSeul)->Arg(10)->Arg(100)->Arg(1000);

// Before authentication: the payload checked without key, an unkeyed order number.
void BM_AppelAvantAuthentification(benchmark::State& State) {
    TComposeursXml c;
    c.EspacePublie = [](int) { return true; };
    c.EmploiDuTempsListe = ComposeurEmploiDuTemps(static_cast<int>(State.range(0)));
    TBufferRequetesTorvendalique buffer(false);
    Objet_AnalyseRequeteXML serveur(c, nullptr, &buffer);
    serveur.TraiterAppelFonction(
        "127.0.0.1", "0", "",
        ChiffrerChargeSession("<FonctionParametres><Espace G=\"1\"/></FonctionParametres>", "", 2),
        "FonctionParametres", "");
    const std::string charge = ChiffrerChargeSession(kRequete, "", 2);
    for (auto _ : State) {
        std::string r =
            serveur.TraiterAppelFonction("127.0.0.1", "2", "", charge, "FonctionEmploiDuTemps", "");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_AppelAvantAuthentification)->Arg(10)->Arg(100)->Arg(1000);

// After the teachers' authentication: the order number checked and coded with the session key, the payload
// checked with it. The client's order numbers (each call sends the last one received plus one) are coded
// before the timed loop.
void BM_AppelApresAuthentification(benchmark::State& State) {
    TComposeursXml c;
    c.EspacePublie = [](int) { return true; };
    c.EmploiDuTempsListe = ComposeurEmploiDuTemps(static_cast<int>(State.range(0)));
    TBufferRequetesTorvendalique buffer(false);
    TSource source;
    Objet_AnalyseRequeteXML serveur(c, &source, &buffer);
    const auto appel = [&](const std::string& F, const std::string& Xml) {
        // Before authentication, each call proves the opener's key 3 with its order number.
        const std::string ordre = ChiffrerChargeSession(std::to_string(serveur.Session(2).DernierNumeroOrdre() + 1),
                                                        serveur.Session(2).Cle(3), 1);
        return serveur.TraiterAppelFonction("127.0.0.1", "2", "", ChiffrerChargeSession(Xml, "", 2), F, ordre);
    };
    serveur.TraiterAppelFonction(
        "127.0.0.1", "0", "",
        ChiffrerChargeSession("<FonctionParametres><Espace G=\"0\"/></FonctionParametres>", "", 2),
        "FonctionParametres", "");
    appel("FonctionIdentificationSecurise", "<FonctionIdentificationSecurise/>");
    const std::string cle2 = serveur.Session(2).Cle(2);
    appel("FonctionAuthentificationSecurise",
          "<F>" + Type("NumeroRessource", 1, "1") +
              Type("Challenge", 3, ChiffrerChargeSession(cle2, "secret", 1)) + "</F>");
    const std::string cle1 = serveur.Session(2).Cle(1);
    const std::string charge = ChiffrerChargeSession(kRequete, cle1, 2);
    // Each answered call takes the order number sent, then one more for the answer.
    std::vector<std::string> ordres(static_cast<std::size_t>(State.max_iterations));
    for (std::size_t i = 0; i < ordres.size(); ++i)
        ordres[i] = ChiffrerChargeSession(std::to_string(serveur.Session(2).DernierNumeroOrdre() + 1 + 2 * i),
                                          cle1, 1);
    std::size_t i = 0;
    for (auto _ : State) {
        std::string r = serveur.TraiterAppelFonction("127.0.0.1", "2", "MD5", charge, "FonctionEmploiDuTemps",
                                                     ordres[i++]);
        if (r.empty()) State.SkipWithError("order number refused");
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(BM_AppelApresAuthentification)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace

namespace {

// The two layers that grow with the answer: saving the answer document, coding the saved text (mode 2).
void BM_EnregistrerReponse(benchmark::State& State) {
    TDocumentXml reponse = TXmlDonnees::CreerDocument("", "", true);
    pugi::xml_node racine = TXmlDonnees::AjouterRacine(reponse, "FonctionEmploiDuTempsReponse");
    TDocumentXml requete = TXmlDonnees::CreerDocument(kRequete, "", false);
    ComposeurEmploiDuTemps(static_cast<int>(State.range(0)))({}, requete->document_element(), racine);
    for (auto _ : State)
        benchmark::DoNotOptimize(TXmlDonnees::EnregistrerDansChaine(reponse));
}
BENCHMARK(BM_EnregistrerReponse)->Arg(10)->Arg(100)->Arg(1000);

void BM_CoderReponse(benchmark::State& State) {
    TDocumentXml reponse = TXmlDonnees::CreerDocument("", "", true);
    pugi::xml_node racine = TXmlDonnees::AjouterRacine(reponse, "FonctionEmploiDuTempsReponse");
    TDocumentXml requete = TXmlDonnees::CreerDocument(kRequete, "", false);
    ComposeurEmploiDuTemps(static_cast<int>(State.range(0)))({}, requete->document_element(), racine);
    const std::string texte = TXmlDonnees::EnregistrerDansChaine(reponse);
    for (auto _ : State)
        benchmark::DoNotOptimize(ChiffrerChargeSession(texte, "Cle1aaaaaaaaaaaa", 2));
    State.SetBytesProcessed(static_cast<std::int64_t>(State.iterations() * texte.size()));
}
BENCHMARK(BM_CoderReponse)->Arg(10)->Arg(100)->Arg(1000);

}  // namespace
