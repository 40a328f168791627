// One teacher's week composed as a simple list (display kind 0), a detailed list (kind 1) and as a grid
// (kind 2) on the scaled synthetic base (tools/basegen, seed 1) at three sizes, against the floor of any such
// answer: building and saving a pugixml document of the same elements, attributes and texts in the same run.
// The teacher is the one with the most courses in the week, with the server's default settings tree built
// over the base. Session: the same request through the web sessions' layers before authentication (slot,
// payload checked and decoded, request parsed, dispatch, the composer, the answer saved and coded), against
// Composition; its third argument 1: the same after the teachers' secure authentication (order numbers
// checked and coded with the session key, payload and answer checked with it). SessionContreComposition
// alternates the two in one loop and reports both and the layers' share.
#include <benchmark/benchmark.h>

#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "clientserver/data/net_base.h"
#include "echelle.h"
#include "generateur.h"
#include "platform/streams/flux_memoire.h"
#include "timetable/base/chemin_modification.h"
#include "timetable/base/vel_net_base.h"
#include "timetable/courses/relations/relation_cours.h"
#include "timetable/resources/ressource.h"
#include "webserver/compose/compose_krn.h"
#include "webserver/crypto/charge_session.h"
#include "webserver/publishing/sessions/analyse_requete_xml.h"
#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"
#include "webserver/publishing/sessions/composeurs_publication.h"
#include "webserver/spacesettings/arbre_publication.h"
#include "webserver/spacesettings/sources_replique.h"
#include "webserver/spacesettings/table_publication.h"
#include "webserver/xml/xml_donnees.h"
#include "webserver/xml/xml_donnees_modele_produit.h"

namespace {

constexpr std::int32_t kSemaine = 10;

struct TBaseEchelle {
    explicit TBaseEchelle(int Cours) {
        basegen::TParametresEchelle p;
        p.cours = Cours;
        p.enseignants = std::max(Cours / 25, 10);
        p.etudiants = Cours / 2;
        p.relations = Cours * 3;
        const auto dossier =
            std::filesystem::temp_directory_path() / ("bench_compose_krn_" + std::to_string(Cours));
        basegen::TOptionsConstruction options;
        options.nomSiteDefaut = "Site principal";
        if (!std::filesystem::exists(dossier / "ECHELLE.flux"))
            basegen::Generer(basegen::LignesEchelle(p), options, dossier.string());
        std::ifstream f(dossier / "ECHELLE.flux", std::ios::binary);
        const std::string flux((std::istreambuf_iterator<char>(f)), {});
        InstallerTablePublication();
        DefinirNetBaseZero(&Base);
        plateforme::TMemoryStream entree;
        entree.Write(flux.data(), static_cast<int64_t>(flux.size()));
        entree.SetPosition(0);
        Erreur = LireBaseDepuisFlux(Base, entree, (dossier / "donnees").string()) != nullptr;
        InitialiserParametresPublication();
        // The teacher with the most relations in the week.
        std::map<std::uint32_t, int> compte;
        for (bool ok = XiPremier(VelRelationCours::Table, 1); ok;
             ok = XiSuivant(VelRelationCours::Table, 1)) {
            const TypeArticleRelationCours* l = LigneRelationCours();
            if (l->GenreRessource == GR_Enseignant && l->Domaine.Contient(kSemaine)) ++compte[l->Ressource];
        }
        for (const auto& [r, n] : compte)
            if (n > Cours_) Enseignant = r, Cours_ = n;
    }
    ~TBaseEchelle() {
        DefinirNetBaseZero(nullptr);
        RoutinesTables() = {};
    }
    TVelNetBase Base;
    bool Erreur = false;
    std::uint32_t Enseignant = 0;
    int Cours_ = 0;
};

TBaseEchelle& Base(int Cours) {
    static int taille = 0;
    static std::unique_ptr<TBaseEchelle> base;
    if (!base || taille != Cours) {
        base.reset();
        base = std::make_unique<TBaseEchelle>(Cours);
        taille = Cours;
    }
    return *base;
}

std::string Composer(std::uint32_t Enseignant, std::int32_t Affichage) {
    TDocumentXml doc = TXmlDonnees::CreerDocument("", "", true);
    pugi::xml_node racine = TXmlDonnees::AjouterRacine(doc, "FonctionEmploiDuTemps");
    pugi::xml_node requete = racine.append_child("Requete");
    TXmlDonneesModeleProduit::AjouterEntier(requete, "GenreRessource", 0);
    TXmlDonneesModeleProduit::AjouterEntier(requete, "NumeroRessource",
                                            static_cast<std::int32_t>(Enseignant));
    TXmlDonneesModeleProduit::AjouterEntier(requete, "NumeroSemaine", kSemaine);
    TXmlDonneesModeleProduit::AjouterEntier(requete, "GenreAffichageKRN", Affichage);
    pugi::xml_node reponse = racine.append_child("Reponse");
    // A view and a context for the call, as the session layer makes them.
    const TVueReplique vue;
    TContexteAppel contexte;
    if (Affichage == 2)
        ComposerEmploiDuTempsGrille(vue, contexte, requete, reponse);
    else
        ComposerEmploiDuTempsCours(vue, contexte, requete, reponse);
    return TXmlDonnees::EnregistrerDansChaine(doc);
}

void Copier(pugi::xml_node Source, pugi::xml_node Cible) {
    for (pugi::xml_node n : Source.children()) {
        pugi::xml_node c = Cible.append_child(n.type());
        c.set_name(n.name());
        c.set_value(n.value());
        for (pugi::xml_attribute a : n.attributes())
            c.append_attribute(a.name()).set_value(a.value());
        Copier(n, c);
    }
}

void Composition(benchmark::State& State) {
    TBaseEchelle& b = Base(static_cast<int>(State.range(0)));
    if (b.Erreur || b.Enseignant == 0) {
        State.SkipWithError("base not read");
        return;
    }
    const auto affichage = static_cast<std::int32_t>(State.range(1));
    std::size_t octets = 0;
    for (auto _ : State) {
        const std::string s = Composer(b.Enseignant, affichage);
        octets = s.size();
        benchmark::DoNotOptimize(s.data());
    }
    State.counters["cours"] = b.Cours_;
    State.counters["octets"] = static_cast<double>(octets);
    // With TV_BENCH_SORTIE set, the answer is written to <that path>_<size>_<kind>.xml (to compare answers
    // across changes).
    if (const char* sortie = std::getenv("TV_BENCH_SORTIE"); sortie != nullptr) {
        std::ofstream f(std::string(sortie) + "_" + std::to_string(State.range(0)) + "_" +
                            std::to_string(affichage) + ".xml",
                        std::ios::binary);
        f << Composer(b.Enseignant, affichage);
    }
}

// The same elements, attributes and texts built into a fresh document and saved.
void Plancher(benchmark::State& State) {
    TBaseEchelle& b = Base(static_cast<int>(State.range(0)));
    if (b.Erreur || b.Enseignant == 0) {
        State.SkipWithError("base not read");
        return;
    }
    const std::string modele = Composer(b.Enseignant, static_cast<std::int32_t>(State.range(1)));
    pugi::xml_document source;
    source.load_string(modele.c_str());
    for (auto _ : State) {
        pugi::xml_document doc;
        Copier(source, doc);
        std::ostringstream sortie;
        doc.save(sortie, "", pugi::format_raw);
        benchmark::DoNotOptimize(sortie.str().data());
    }
}

// The typed request of a teacher's week, as the script client sends it.
std::string Requete(std::uint32_t Enseignant, std::int32_t Affichage) {
    const auto type = [](const std::string& Nom, const std::string& V) {
        return "<" + Nom + " T=\"1\"><![CDATA[" + V + "]]></" + Nom + ">";
    };
    return "<FonctionEmploiDuTemps>" + type("GenreRessource", "0") +
           type("NumeroRessource", std::to_string(Enseignant)) +
           type("NumeroSemaine", std::to_string(kSemaine)) +
           type("GenreAffichageKRN", std::to_string(Affichage)) + "</FonctionEmploiDuTemps>";
}

// The teachers' rows as the authentication reads them: every teacher has the web password "secret".
class TSourceEnseignants : public ISourceRessourcesWeb {
  public:
    bool LireEnseignant(std::int32_t, std::string& MotDePasse, std::int32_t& Ident) override {
        MotDePasse = "secret";
        Ident = 1;
        return true;
    }
};

// The session layers over the replica's composers, and the first call of a session in a space.
struct TServeurSessions {
    explicit TServeurSessions(int Espace) {
        InstallerComposeursPublication(composeurs, [] { return false; });
        serveur = std::make_unique<Objet_AnalyseRequeteXML>(composeurs, &source, &buffer);
        const std::string r = serveur->TraiterAppelFonction(
            "127.0.0.1", "0", "",
            ChiffrerChargeSession(
                "<FonctionParametres><Espace G=\"" + std::to_string(Espace) + "\"/></FonctionParametres>", "",
                2),
            "FonctionParametres", "");
        Pret = r.rfind("2##", 0) == 0 && serveur->Session(2).Utilisateur() != nullptr &&
               serveur->Session(2).Utilisateur()->Espace() == Espace;
    }
    TComposeursXml composeurs;
    TSourceEnseignants source;
    TBufferRequetesTorvendalique buffer{false};
    std::unique_ptr<Objet_AnalyseRequeteXML> serveur;
    bool Pret = false;
};

// One client of the teacher's week request: before authentication (students' space, payload checked without
// key) or after the teachers' secure authentication (challenge deciphered with the password, session key
// received; the order number checked with the session key, the payload checked ("Controle") and the answer
// coded with it, the next order number enciphered with it). The client's order numbers (each call sends the
// last one received plus one) are coded before the timed loop, Appels numbers ahead.
class TClientSession {
  public:
    TClientSession(const TBaseEchelle& Base, std::int32_t Affichage, bool Authentifie, std::size_t Appels)
        : s_(Authentifie ? 0 : 1) {
        Objet_AnalyseRequeteXML& serveur = *s_.serveur;
        if (!s_.Pret) return;
        if (Authentifie) {
            const auto appel = [&](const std::string& F, const std::string& Xml) {
                // Before authentication, each call proves the opener's key 3 with its order number.
                const std::string ordre = ChiffrerChargeSession(
                    std::to_string(serveur.Session(2).DernierNumeroOrdre() + 1), serveur.Session(2).Cle(3), 1);
                serveur.TraiterAppelFonction("127.0.0.1", "2", "", ChiffrerChargeSession(Xml, "", 2), F, ordre);
            };
            const auto type = [](const std::string& Nom, int T, const std::string& V) {
                return "<" + Nom + " T=\"" + std::to_string(T) + "\"><![CDATA[" + V + "]]></" + Nom + ">";
            };
            appel("FonctionIdentificationSecurise", "<FonctionIdentificationSecurise/>");
            appel("FonctionAuthentificationSecurise",
                  "<FonctionAuthentificationSecurise>" +
                      type("NumeroRessource", 1, std::to_string(Base.Enseignant)) +
                      type("Challenge", 3, ChiffrerChargeSession(serveur.Session(2).Cle(2), "secret", 1)) +
                      "</FonctionAuthentificationSecurise>");
            if (!serveur.Session(2).Utilisateur()->Authentifie()) return;
            cle_ = serveur.Session(2).Cle(1);
            cryptage_ = "Controle";
        }
        // Each answered call takes the order number sent, then one more for the answer; the number is coded
        // with key 1 once authenticated, before with the opener's key 3.
        const std::string& cleOrdre = serveur.Session(2).Cle(Authentifie ? 1 : 3);
        ordres_.resize(Appels + 1);
        for (std::size_t i = 0; i < ordres_.size(); ++i)
            ordres_[i] = ChiffrerChargeSession(std::to_string(serveur.Session(2).DernierNumeroOrdre() + 1 + 2 * i),
                                               cleOrdre, 1);
        charge_ = ChiffrerChargeSession(Requete(Base.Enseignant, Affichage), cle_, 2);
        // A first call, checked: a framed answer whose payload decodes.
        const std::string r = Appeler();
        const auto fin = r.find("&&");
        Pret = r.rfind("2##", 0) == 0 && fin != std::string::npos &&
               !DechiffrerChargeSession(std::string_view(r).substr(fin + 2), cle_, 2).empty();
    }

    // Not inlined: a profile (callgrind --toggle-collect) can take the calls alone.
    [[gnu::noinline]] std::string Appeler() {
        const std::string_view ordre =
            ordres_.empty() ? std::string_view() : std::string_view(ordres_[prochain_++]);
        return s_.serveur->TraiterAppelFonction("127.0.0.1", "2", cryptage_, charge_, "FonctionEmploiDuTemps",
                                                ordre);
    }

    bool Pret = false;

  private:
    TServeurSessions s_;
    std::string cle_, cryptage_, charge_;
    std::vector<std::string> ordres_;
    std::size_t prochain_ = 0;
};

// Arguments: size, display kind, authenticated (0 or 1).
void Session(benchmark::State& State) {
    TBaseEchelle& b = Base(static_cast<int>(State.range(0)));
    if (b.Erreur || b.Enseignant == 0) {
        State.SkipWithError("base not read");
        return;
    }
    TClientSession client(b, static_cast<std::int32_t>(State.range(1)), State.range(2) != 0,
                          static_cast<std::size_t>(State.max_iterations));
    if (!client.Pret) {
        State.SkipWithError("session not opened");
        return;
    }
    std::size_t octets = 0;
    for (auto _ : State) {
        std::string r = client.Appeler();
        octets = r.size();
        benchmark::DoNotOptimize(r.data());
    }
    if (octets == 0) State.SkipWithError("order number refused");
    State.counters["octets"] = static_cast<double>(octets);
}

// CPU time of the calling thread, in nanoseconds: a time slice given to another program on a loaded
// machine is not counted.
std::int64_t TempsProcesseur() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<std::int64_t>(t.tv_sec) * 1'000'000'000 + t.tv_nsec;
}

// The session call and the composer alone on the same request, alternated in one loop so that both see the
// same machine load and caches, each timed in the thread's CPU time (less the cost of reading it, measured
// first): counters session_us, composition_us and the layers' share ajout_pct (session / composition - 1,
// in %). Arguments as Session.
void SessionContreComposition(benchmark::State& State) {
    TBaseEchelle& b = Base(static_cast<int>(State.range(0)));
    if (b.Erreur || b.Enseignant == 0) {
        State.SkipWithError("base not read");
        return;
    }
    const auto affichage = static_cast<std::int32_t>(State.range(1));
    TClientSession client(b, affichage, State.range(2) != 0, static_cast<std::size_t>(State.max_iterations));
    if (!client.Pret) {
        State.SkipWithError("session not opened");
        return;
    }
    constexpr int kMesuresLecture = 1000;
    const std::int64_t debutLecture = TempsProcesseur();
    for (int i = 0; i < kMesuresLecture; ++i)
        benchmark::DoNotOptimize(TempsProcesseur());
    const double lecture = static_cast<double>(TempsProcesseur() - debutLecture) / (kMesuresLecture + 1);
    std::int64_t session = 0, composition = 0;
    for (auto _ : State) {
        const std::int64_t t0 = TempsProcesseur();
        std::string c = Composer(b.Enseignant, affichage);
        benchmark::DoNotOptimize(c.data());
        const std::int64_t t1 = TempsProcesseur();
        std::string r = client.Appeler();
        benchmark::DoNotOptimize(r.data());
        const std::int64_t t2 = TempsProcesseur();
        composition += t1 - t0;
        session += t2 - t1;
    }
    const double n = static_cast<double>(State.iterations());
    const double us = (static_cast<double>(session) / n - lecture) / 1000.0;
    const double uc = (static_cast<double>(composition) / n - lecture) / 1000.0;
    State.counters["session_us"] = us;
    State.counters["composition_us"] = uc;
    State.counters["ajout_pct"] = 100.0 * (us / uc - 1.0);
}

}  // namespace

BENCHMARK(Session)->ArgsProduct({{2000, 10000, 50000}, {0, 1, 2}, {0, 1}})->Unit(benchmark::kMicrosecond);
BENCHMARK(SessionContreComposition)
    ->ArgsProduct({{2000, 10000, 50000}, {0, 1, 2}, {0, 1}})
    ->Unit(benchmark::kMicrosecond);
BENCHMARK(Composition)->ArgsProduct({{2000, 10000, 50000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
BENCHMARK(Plancher)->ArgsProduct({{2000, 10000, 50000}, {0, 1, 2}})->Unit(benchmark::kMicrosecond);
