// The users frame and the assignments frame over a large user base (users, 200 user profiles, 200 server
// profiles, every user assigned on the first server profile), on the offscreen platform, at 1,000, 10,000
// and 40,000 users (codes of 3 letters or digits). Measured, each time with the frame painted into an image
// as it would be shown:
//   Ouverture...     the frame built, laid out and painted (the assignments frame with its first server
//                    profile selected, so that every assignment is a row);
//   Actualisation... one user-base modification order of the server (a user's name; an assignment's user
//                    profile) applied to the replica, then the frame's Actualiser and its painting;
//   Relecture...     for comparison, the model reading every row from the replica again (what the refresh
//                    avoids).
// The goal: opening and refreshing each under 16 ms at 10,000 users.
#include <benchmark/benchmark.h>

#include <QApplication>
#include <QImage>

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/admin/essai_operations_admin_test.h"
#include "app/admin/frame_affichage.h"
#include "app/admin/utilisateurs/fiche_affectation_utilisateurs.h"
#include "app/admin/utilisateurs/fiche_liste_utilisateurs.h"
#include "app/admin/utilisateurs/modele_affectation_utilisateurs.h"
#include "app/admin/utilisateurs/modele_liste_utilisateurs.h"
#include "clientserver/codec/codage.h"
#include "clientserver/codec/octets_le.h"
#include "clientserver/codec/protocole.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "platform/non_detruit.h"
#include "scenario.h"

namespace {

constexpr int kProfils = 200;
constexpr int kLargeur = 900, kHauteur = 700;

void ApplicationBancFrames() {
    // The application lives to the end of the process: destroyed among the statics at exit, after the
    // widgets and fonts of the benchmarks, it would crash there.
    static bool faite = false;
    if (faite) return;
    faite = true;
    qputenv("QT_QPA_PLATFORM", "offscreen");
    static int argc = 1;
    static char nom[] = "bench_frames_utilisateurs";
    static char* argv[] = {nom, nullptr};
    static plateforme::TNonDetruit<QApplication> application(argc, argv);
    InitialiserCodage();
}

class TEcranBanc : public IEcranPrincipal {
  public:
    std::uint8_t EtatClient() const override { return 30; }
    std::string TexteEtat() const override { return {}; }
    std::string UtilisateurConnecte() const override { return "KXF"; }
    void ChangerPlanning(std::int32_t) override {}
};

// The I-th code of 3 digits or letters (base 36).
std::string CodeBanc(int I) {
    static const char kChiffres[] = "0123456789ABCDEFGHIJKLMNOPQRSTUVWXYZ";
    std::string c(3, '0');
    for (int k = 2; k >= 0; --k, I /= 36)
        c[static_cast<std::size_t>(k)] = kChiffres[I % 36];
    return c;
}

// The user base as the server sends it: records applied one by one.
struct TBaseBanc {
    TBaseUtilisateurs Base;
    std::vector<dbpeer::TUtilisateurScenario> Utilisateurs;
    explicit TBaseBanc(int Nombre) {
        auto appliquer = [this](std::uint32_t Code, const std::vector<std::uint8_t>& e) {
            Base.AppliquerEnregistrement(Code, e.data(), static_cast<std::uint32_t>(e.size()));
        };
        int suivant = 0;
        for (int i = 0; i < Nombre; ++i) {
            dbpeer::TUtilisateurScenario u;
            u.Numero = i + 1;
            if (i == 0) {
                u.Code = "KXF";
            } else {
                do
                    u.Code = CodeBanc(suivant++);
                while (u.Code == "KXF" || u.Code == "HWK");
            }
            u.Nom = "Utilisateur " + std::to_string(i);
            u.Identifiant = "id" + std::to_string(i);
            u.MotDePasse = "mdp" + std::to_string(i % 1000);
            u.PeutAdministrer = i % 50 == 0;
            appliquer(CM_ENVOYER_UTILISATEUR, dbpeer::EnregistrementUtilisateur(u));
            Utilisateurs.push_back(u);
        }
        for (int p = 1; p <= kProfils; ++p) {
            dbpeer::TProfilUtilisateurScenario pu;
            pu.Numero = p;
            pu.Nom = "Profil " + std::to_string(1000 + p);
            pu.Genre = p == 1 ? 0 : 2;
            appliquer(CM_ENVOYER_PROFIL_UTIL, dbpeer::EnregistrementProfilUtilisateur(pu));
            dbpeer::TProfilServeurScenario ps;
            ps.Numero = p;
            ps.Nom = "Planning " + std::to_string(1000 + p);
            ps.Port = std::to_string(49300 + p);
            appliquer(CM_ENVOYER_PROFIL_SRV, dbpeer::EnregistrementProfilServeur(ps));
        }
        for (int i = 0; i < Nombre; ++i) {
            const int profil = i % 50 == 0 ? 1 : 2 + i % (kProfils - 1);
            appliquer(CM_ENVOYER_AFFECTATION_UTIL,
                      dbpeer::EnregistrementAffectation({i + 1, 1, profil, i + 1}));
        }
    }
};

TBaseBanc& BaseBanc(int Utilisateurs) {
    static std::map<int, std::unique_ptr<TBaseBanc>> bases;
    auto& b = bases[Utilisateurs];
    if (!b) b = std::make_unique<TBaseBanc>(Utilisateurs);
    return *b;
}

void Peindre(QWidget& Frame, QImage& Image) {
    Frame.render(&Image);
}

// A user's record as a user-base order carries it (TBaseUtilisateurs::LireUtilisateurSimple): the texts
// plain, each an Int32 length and its characters; the password in its holder's serial form. The records of
// the base's download are the scrambled ones (dbpeer::EnregistrementUtilisateur): read as an order's, their
// scrambled code would become the user's code.
std::vector<std::uint8_t> EnregistrementUtilisateurOrdre(const dbpeer::TUtilisateurScenario& U) {
    std::vector<std::uint8_t> o;
    const auto entier = [&o](std::int32_t V) {
        std::uint8_t b[4];
        octets_le::EcrireI32(b, V);
        o.insert(o.end(), b, b + 4);
    };
    const auto texte = [&](const std::string& T) {
        entier(static_cast<std::int32_t>(T.size()));
        o.insert(o.end(), T.begin(), T.end());
    };
    entier(U.Numero);
    texte(U.Nom);
    texte(U.Code);
    texte(U.Identifiant);
    texte(TMotDePasse(U.MotDePasse).TexteCode());
    o.push_back(U.MotDePasseModifiable ? 1 : 0);
    texte(U.Texte.substr(0, 20));
    o.push_back(U.PeutAdministrer ? 1 : 0);
    return o;
}

// A modification order of the server: kind 1, table, number, then the record.
std::vector<std::uint8_t> OrdreBanc(TTableUtilisateurs Table, std::int32_t Numero,
                                    const std::vector<std::uint8_t>& Enregistrement) {
    std::vector<std::uint8_t> o(9);
    o[0] = 1;
    octets_le::EcrireI32(o.data() + 1, static_cast<std::int32_t>(Table));
    octets_le::EcrireI32(o.data() + 5, Numero);
    o.insert(o.end(), Enregistrement.begin(), Enregistrement.end());
    return o;
}

void BM_OuvertureListeUtilisateurs(benchmark::State& State) {
    ApplicationBancFrames();
    TBaseBanc& b = BaseBanc(static_cast<int>(State.range(0)));
    essai_admin::TOperationsEnregistrees operations;
    TEcranBanc ecran;
    QImage image(kLargeur, kHauteur, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : State) {
        TFicheListeUtilisateurs frame(nullptr, b.Base, operations, ecran, nullptr);
        frame.resize(kLargeur, kHauteur);
        frame.Actualiser();
        Peindre(frame, image);
        benchmark::DoNotOptimize(frame.Modele().Nombre());
    }
}

void BM_ActualisationListeUtilisateurs(benchmark::State& State) {
    ApplicationBancFrames();
    const int n = static_cast<int>(State.range(0));
    TBaseBanc& b = BaseBanc(n);
    essai_admin::TOperationsEnregistrees operations;
    TEcranBanc ecran;
    TFicheListeUtilisateurs frame(nullptr, b.Base, operations, ecran, nullptr);
    frame.resize(kLargeur, kHauteur);
    QImage image(kLargeur, kHauteur, QImage::Format_ARGB32_Premultiplied);
    Peindre(frame, image);
    // Two names of the user in the middle, in turn.
    std::vector<std::uint8_t> ordres[2];
    for (int k = 0; k < 2; ++k) {
        dbpeer::TUtilisateurScenario u = b.Utilisateurs[static_cast<std::size_t>(n / 2)];
        u.Nom = k == 0 ? "Nouveau nom" : "Autre nom";
        ordres[k] = OrdreBanc(TTableUtilisateurs::Utilisateurs, u.Numero, EnregistrementUtilisateurOrdre(u));
    }
    // The order renames the user and leaves his code as it was.
    const std::string& code = b.Utilisateurs[static_cast<std::size_t>(n / 2)].Code;
    if (!b.Base.AppliquerOrdreModifUtilisateur(ordres[0].data(),
                                               static_cast<std::uint32_t>(ordres[0].size())) ||
        !b.Base.ChercherUtilisateurParCode(code) || b.Base.LireUtilisateur().Nom != "Nouveau nom") {
        State.SkipWithError("the order did not rename the user");
        return;
    }
    int k = 0;
    for (auto _ : State) {
        const auto& o = ordres[k++ % 2];
        if (!b.Base.AppliquerOrdreModifUtilisateur(o.data(), static_cast<std::uint32_t>(o.size())))
            State.SkipWithError("order refused");
        frame.Actualiser();
        Peindre(frame, image);
    }
}

void BM_RelectureListeUtilisateurs(benchmark::State& State) {
    ApplicationBancFrames();
    TBaseBanc& b = BaseBanc(static_cast<int>(State.range(0)));
    essai_admin::TOperationsEnregistrees operations;
    TModeleListeUtilisateurs modele(b.Base, operations, "KXF");
    for (auto _ : State)
        modele.Remplir();
}

void BM_OuvertureAffectations(benchmark::State& State) {
    ApplicationBancFrames();
    TBaseBanc& b = BaseBanc(static_cast<int>(State.range(0)));
    essai_admin::TOperationsEnregistrees operations;
    TEcranBanc ecran;
    QImage image(kLargeur, kHauteur, QImage::Format_ARGB32_Premultiplied);
    for (auto _ : State) {
        TFicheListesAffectationUtilisateurs frame(nullptr, b.Base, operations, ecran, nullptr);
        frame.resize(kLargeur, kHauteur);
        frame.Modele().SelectionnerProfilServeur(0);
        frame.Actualiser();
        Peindre(frame, image);
        benchmark::DoNotOptimize(frame.Modele().NombreLignes());
    }
}

void BM_ActualisationAffectations(benchmark::State& State) {
    ApplicationBancFrames();
    const int n = static_cast<int>(State.range(0));
    TBaseBanc& b = BaseBanc(n);
    essai_admin::TOperationsEnregistrees operations;
    TEcranBanc ecran;
    TFicheListesAffectationUtilisateurs frame(nullptr, b.Base, operations, ecran, nullptr);
    frame.resize(kLargeur, kHauteur);
    frame.Modele().SelectionnerProfilServeur(0);
    QImage image(kLargeur, kHauteur, QImage::Format_ARGB32_Premultiplied);
    Peindre(frame, image);
    // The assignment of the user in the middle moves between two user profiles.
    const std::int32_t utilisateur = n / 2 + 1;
    std::vector<std::uint8_t> ordres[2];
    for (int k = 0; k < 2; ++k)
        ordres[k] = OrdreBanc(TTableUtilisateurs::Affectations, utilisateur,
                              dbpeer::EnregistrementAffectation({utilisateur, 1, 2 + k, utilisateur}));
    int k = 0;
    for (auto _ : State) {
        const auto& o = ordres[k++ % 2];
        if (!b.Base.AppliquerOrdreModifUtilisateur(o.data(), static_cast<std::uint32_t>(o.size())))
            State.SkipWithError("order refused");
        frame.Actualiser();
        Peindre(frame, image);
    }
}

void BM_RelectureAffectations(benchmark::State& State) {
    ApplicationBancFrames();
    TBaseBanc& b = BaseBanc(static_cast<int>(State.range(0)));
    essai_admin::TOperationsEnregistrees operations;
    TModeleAffectationUtilisateurs modele(b.Base, operations, "KXF");
    modele.SelectionnerProfilServeur(0);
    for (auto _ : State)
        modele.Remplir();
}

void Tailles(benchmark::internal::Benchmark* B) {
    B->Arg(1000)->Arg(10000)->Arg(40000)->Unit(benchmark::kMillisecond)->UseRealTime();
}

BENCHMARK(BM_OuvertureListeUtilisateurs)->Apply(Tailles);
BENCHMARK(BM_ActualisationListeUtilisateurs)->Apply(Tailles);
BENCHMARK(BM_RelectureListeUtilisateurs)->Apply(Tailles);
BENCHMARK(BM_OuvertureAffectations)->Apply(Tailles);
BENCHMARK(BM_ActualisationAffectations)->Apply(Tailles);
BENCHMARK(BM_RelectureAffectations)->Apply(Tailles);

}  // namespace
