// The connection settings frame's rules over the real client data module: the settings written to both
// scopes when the model is freed, the button, panel and gauge by state, connecting and disconnecting, and
// the address typed in place, and the rule of each connection setting read or typed.
#include "app/admin/parametres/modele_parametres_client.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/admin/frame_affichage.h"
#include "app/environnement_test.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "app/registre.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/minuteur.h"
#include "foundation/results/puits_erreurs.h"
#include "platform/files/magasin_reglages.h"
#include "platform/text/texte_cp1252.h"
#include "platform/text/valeurs_reglages.h"

namespace {

// The main window as the frame reads it: the state of the module's window-less state object.
class TEcranPrincipalClientEssai : public IEcranPrincipal {
  public:
    // Stands in for the main window. The state is the state object's own, and TexteEtat is "phrase
    // " followed by the state number, so a test can check that the model passes the sentence on
    // unchanged.
    explicit TEcranPrincipalClientEssai(TEcranClientNouveau& Ecran) : ecran_(Ecran) {}
    std::uint8_t EtatClient() const override { return ecran_.EtatClient(); }
    std::string TexteEtat() const override { return "phrase " + std::to_string(ecran_.EtatClient()); }
    std::string UtilisateurConnecte() const override { return {}; }
    void ChangerPlanning(std::int32_t) override {}

  private:
    TEcranClientNouveau& ecran_;
};

class ModeleParametresClient : public testing::Test {
  protected:
    // The state object takes the raw pointer to the fiche before the fiche is moved into the
    // module; the move transfers ownership but not the object itself, so that pointer stays valid.
    void SetUp() override {
        auto fiche = std::make_unique<TFicheNetClient>(&Horloge);
        EcranClient = std::make_unique<TEcranClientNouveau>(fiche.get());
        Module = std::make_unique<TFicheNetClientHttp>(std::move(fiche), *EcranClient);
        // Counts each stop of the web service, for the connect and disconnect tests.
        Module->DesActivationServiceWeb = [this] { ++Arrets; };
        Principal = std::make_unique<TEcranPrincipalClientEssai>(*EcranClient);
        Modele = std::make_unique<TModeleParametresClient>(*Module, *Principal);
    }
    // The model is freed first because its destructor saves through the module; the module is
    // freed next, while the state object it refers to still exists.
    void TearDown() override {
        Modele.reset();
        Module.reset();
    }
    // The clock is declared first so that it is destroyed last, because the fiche keeps a pointer
    // to it.
    THorlogeManuelle Horloge;
    std::unique_ptr<TEcranClientNouveau> EcranClient;
    std::unique_ptr<TFicheNetClientHttp> Module;
    std::unique_ptr<TEcranPrincipalClientEssai> Principal;
    std::unique_ptr<TModeleParametresClient> Modele;
    int Arrets = 0;
};

// Seeds both scopes with an old port and an old save date, so the test can see what the model's
// destruction writes.
TEST_F(ModeleParametresClient, APortChangedWhileDisconnectedIsWrittenToBothScopesWhenFreed) {
    TRegistre r;
    r.SetRacine("Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion");
    for (auto ecrire : {&TRegistre::EcrireChaineMachine, &TRegistre::EcrireChaineUtilisateur}) {
        (r.*ecrire)("Derniere Sauvegarde", "01/01/2000 00:00:00");
        (r.*ecrire)("Port TCP du Serveur", "41000");
    }
    // The mode, not changed here, is not written: the files keep what they hold.
    const std::int32_t modeAvant = r.LireEntierMachine("Mode Connexion Serveur", -1);
    // State 1 is below 3, so the client is treated as disconnected.
    EcranClient->SetEtatClient(1);
    Modele->AppliquerPort("41234");
    EXPECT_EQ(Modele->Port(), "41234");
    // Nothing is written before the frame goes.
    EXPECT_EQ(r.LireChaineMachine("Port TCP du Serveur", ""), "41000");
    // Freeing the model triggers the save in both scopes.
    Modele.reset();
    for (auto lire : {&TRegistre::LireChaineMachine, &TRegistre::LireChaineUtilisateur}) {
        EXPECT_EQ((r.*lire)("Port TCP du Serveur", ""), "41234");
        const std::string date = (r.*lire)("Derniere Sauvegarde", "");
        // The date must be new and have the same 19-character length as the seeded one.
        EXPECT_NE(date, "01/01/2000 00:00:00");
        EXPECT_EQ(date.size(), 19u) << date;
    }
    // A setting that was not changed keeps the value it was read with.
    EXPECT_EQ(r.LireEntierMachine("Mode Connexion Serveur", -1), modeAvant);
}

TEST_F(ModeleParametresClient, ButtonPanelAndGaugeFollowTheState) {
    struct TCas {
        std::uint8_t Etat;
        const char* Bouton;
        bool CouleurSkin, Jauge;
    };
    const char* connecter = "EcrParametresServeurSeConnecter";
    const char* deconnecter = "EcrParametresServeurSeDeconnecter";
    // The cases sit on each boundary: 2 and 8 for the button, 8, 9 and 10 for the colour and the
    // gauge, 20 to 22 for the gauge's end, and 22 and 30 around 31 for the colour set.
    for (const TCas c : {TCas{0, connecter, false, false}, TCas{1, connecter, false, false},
                         TCas{2, connecter, false, false}, TCas{8, deconnecter, true, false},
                         TCas{9, deconnecter, false, true}, TCas{10, deconnecter, true, false},
                         TCas{20, deconnecter, false, true}, TCas{21, deconnecter, false, true},
                         TCas{22, deconnecter, true, false}, TCas{24, deconnecter, true, false},
                         TCas{30, deconnecter, true, false}, TCas{31, deconnecter, false, false}}) {
        SCOPED_TRACE(static_cast<int>(c.Etat));
        EcranClient->SetEtatClient(c.Etat);
        EXPECT_STREQ(Modele->CleBouton(), c.Bouton);
        EXPECT_EQ(Modele->CouleurRechercheSkin(), c.CouleurSkin);
        EXPECT_EQ(Modele->JaugeVisible(), c.Jauge);
        EXPECT_EQ(Modele->TexteEtat(), "phrase " + std::to_string(c.Etat));
    }
}

TEST_F(ModeleParametresClient, ConnectClearsTheErrorsAndStartsFromStateTwo) {
    // Each pass sets the error flags again, so every starting state from 0 to 2 is shown to clear
    // them and to end in state 2.
    for (const std::uint8_t etat : {0, 1, 2}) {
        EcranClient->SetEtatClient(etat);
        Module->ErreurConnexion = Module->ConnexionRefusee = Module->LoginRefuse = true;
        Modele->Connecter();
        EXPECT_EQ(EcranClient->EtatClient(), 2);
        EXPECT_FALSE(Module->ErreurConnexion || Module->ConnexionRefusee || Module->LoginRefuse);
    }
    // Connecting never stops the web service.
    EXPECT_EQ(Arrets, 0);
}

// From state 30 with a base received, one Connecter call must leave state 0, TCP inactive, no
// base, no errors, exactly one web service stop, and the connect key on the button.
TEST_F(ModeleParametresClient, DisconnectStopsPublicationAndLeavesTheStateStopped) {
    EcranClient->SetEtatClient(30);
    Module->BaseRecue = true;
    Module->ErreurConnexion = true;
    Modele->Connecter();
    EXPECT_EQ(EcranClient->EtatClient(), 0);
    EXPECT_FALSE(Module->Fiche().ClientDonnees().TcpActif());
    EXPECT_FALSE(Module->BaseRecue);
    EXPECT_FALSE(Module->ErreurConnexion);
    EXPECT_EQ(Arrets, 1);
    EXPECT_STREQ(Modele->CleBouton(), "EcrParametresServeurSeConnecter");
}

TEST_F(ModeleParametresClient, AValidIPv4AddressIsStoredDottedAHostNameAsTyped) {
    struct TCas {
        std::string Saisie, Adresse;
    };
    // " 10 . 0 . 0 . 1 " loses its blanks and so forms four groups; " mon serveur " keeps its
    // blanks and is refused; 150 'a' characters are cut to 100 and still refused; "10.1" has only
    // two groups.
    for (const TCas& c :
         {TCas{"192.168.001.010", "192.168.1.10"}, TCas{" 10 . 0 . 0 . 1 ", "10.0.0.1"},
          TCas{"127.0.0.1", "127.0.0.1"}, TCas{"serveur.lycee.fr", "serveur.lycee.fr"},
          // Neither an address nor a host name (the first 100 characters of the last one): the previous
          // address stays.
          TCas{" mon serveur ", ""}, TCas{"256.1.1.1", ""}, TCas{std::string(150, 'a'), ""},
          // The system's parser would take it for 10.0.0.1; the settings file refuses it: so does the frame.
          TCas{"10.1", ""}}) {
        SCOPED_TRACE(c.Saisie);
        // The address is read before each case, so a refused case must leave whatever address the
        // previous accepted case stored.
        const std::string avant = Modele->Adresse();
        EXPECT_EQ(Modele->AppliquerAdresse(c.Saisie), !c.Adresse.empty());
        EXPECT_EQ(Modele->Adresse(), c.Adresse.empty() ? avant : c.Adresse);
    }
}

TEST_F(ModeleParametresClient, TheServerRadioButtonSelectsModeTwo) {
    Module->ModeConnexion = 0;
    EXPECT_FALSE(Modele->ConnexionAuServeur());
    Modele->ChoisirConnexionAuServeur();
    EXPECT_EQ(Module->ModeConnexion, 2);
    EXPECT_TRUE(Modele->ConnexionAuServeur());
}

}  // namespace

// Each connection setting has one rule, whether it is read from the settings files or typed in the frame:
// a value that breaks it keeps the default (read) or the previous value (typed), with a notice that quotes
// it; nothing refused is written back.
TEST(ReglesParametresConnexion, OneRulePerValueReadOrTyped) {
    // The temporary folder and the two variables send the machine and user setting stores into
    // that folder for this test only.
    TDossierTemporaire dossier{"regles_connexion"};
    TVariableTemporaire machine{plateforme::kVariableReglagesMachine, (dossier.Chemin / "machine").c_str()};
    TVariableTemporaire utilisateur{plateforme::kVariableReglagesUtilisateur,
                                    (dossier.Chemin / "utilisateur").c_str()};
    THorlogeManuelle horloge;
    auto fiche = std::make_unique<TFicheNetClient>(&horloge);
    TEcranClientNouveau ecran(fiche.get());
    TFicheNetClientHttp module(std::move(fiche), ecran);
    TEcranPrincipalClientEssai principal(ecran);
    auto modele = std::make_unique<TModeleParametresClient>(module, principal);
    TKsClientDonnees& client = module.Fiche().ClientDonnees();
    TRegistre r;
    r.SetRacine("Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion");

    // Each bit stands for one source; LesDeux runs the case both when read and when typed.
    enum ESource { Fichier = 1, Saisie = 2, LesDeux = 3 };
    struct TCas {
        const char* Nom;
        std::string Valeur;
        int Sources;
        const char* Attendu;  // the value taken; nullptr: refused (the default or the previous one stays)
    };
    // Four 63-character labels joined by three dots make 255 characters, which is accepted;
    // appending ".e" makes 257, which is refused.
    const std::string nom255 = std::string(63, 'a') + "." + std::string(63, 'b') + "." +
                               std::string(63, 'c') + "." + std::string(63, 'd');
    const TCas cas[] = {
        {"Adresse IP du Serveur", "192.168.1.10", LesDeux, "192.168.1.10"},
        {"Adresse IP du Serveur", "edt-serveur.example.fr", LesDeux, "edt-serveur.example.fr"},
        {"Adresse IP du Serveur", nom255, Fichier, nom255.c_str()},
        {"Adresse IP du Serveur", nom255 + ".e", Fichier, nullptr},
        {"Adresse IP du Serveur", "256.1.1.1", LesDeux, nullptr},
        {"Adresse IP du Serveur", "1.2.3", Fichier, nullptr},
        {"Adresse IP du Serveur", "192.168.001.010", Fichier, nullptr},  // read as octal by the system
        {"Adresse IP du Serveur", "192.168.001.010", Saisie, "192.168.1.10"},
        {"Adresse IP du Serveur", "edt serveur", LesDeux, nullptr},
        {"Adresse IP du Serveur", "-edt.example.fr", LesDeux, nullptr},
        {"Adresse IP du Serveur", "", LesDeux, nullptr},
        {"Adresse IP du Serveur", "edt_serveur.example.fr", LesDeux, "edt_serveur.example.fr"},
        {"Adresse IP du Serveur", "0x7f.0x0.0x0.0x1", LesDeux, nullptr},  // an address for the resolver
        {"Adresse IP du Serveur", "0X7F000001", LesDeux, nullptr},
        {"Adresse IP du Serveur", "serveur.0x1", LesDeux, nullptr},
        {"Adresse IP du Serveur", "127.1", LesDeux, nullptr},
        {"Port TCP du Serveur", "1", LesDeux, "1"},
        {"Port TCP du Serveur", "65535", LesDeux, "65535"},
        {"Port TCP du Serveur", "0", LesDeux, nullptr},
        {"Port TCP du Serveur", "65536", LesDeux, nullptr},
        {"Port TCP du Serveur", "080", LesDeux, nullptr},
        {"Port TCP du Serveur", "http", LesDeux, "http"},
        {"Port TCP du Serveur", "www", LesDeux, "www"},
        {"Port TCP du Serveur", "http-alt", LesDeux, "http-alt"},
        {"Port TCP du Serveur", "un-service-inconnu", LesDeux, nullptr},
        {"Port TCP du Serveur", std::string("http\0xyz", 8), LesDeux, nullptr},  // not the name "http"
        {"Port TCP du Serveur", std::string(300, '9'), LesDeux, nullptr},
        {"Delai Reconnexion", "0", Fichier, "0"},
        {"Delai Reconnexion", "2147483", Fichier, "2147483"},
        {"Delai Reconnexion", "2147484", Fichier, nullptr},  // its milliseconds overflow the timer
        {"Delai Reconnexion", "4294967326", Fichier, nullptr},
        {"Delai Reconnexion", "-5", Fichier, nullptr},
        {"Delai Reponse", "1", Fichier, "1"},
        {"Delai Reponse", "0", Fichier, nullptr},
        {"Delai Reponse", "dix", Fichier, nullptr},
        {"Mode Connexion Serveur", "258", Fichier, nullptr},
    };
    // Returns the current value of the named setting as text; any other name falls to the
    // connection mode.
    const auto lu = [&](const std::string& Nom) -> std::string {
        if (Nom == "Adresse IP du Serveur") return client.AdresseIpServeur();
        if (Nom == "Port TCP du Serveur") return client.PortTcpServeur();
        if (Nom == "Delai Reconnexion") return std::to_string(module.DelaiReconnexion);
        if (Nom == "Delai Reponse") return std::to_string(module.DelaiReponse);
        return std::to_string(module.ModeConnexion);
    };
    for (const TCas& c : cas) {
        for (const ESource source : {Fichier, Saisie}) {
            if ((c.Sources & source) == 0) continue;
            SCOPED_TRACE(std::string(c.Nom) + " \"" + c.Valeur.substr(0, 20) + "\"" +
                         (source == Fichier ? " read" : " typed"));
            // Each pass starts from the same known values, so avant is predictable and a refusal
            // can be checked against it.
            client.SetAdresseIpServeur("127.0.0.1");
            client.SetPortTcpServeur("49300");
            module.DelaiReconnexion = 30;
            module.DelaiReponse = 120;
            module.ModeConnexion = 2;
            const std::string avant = lu(c.Nom);
            TPuitsErreursCollecteur puits;
            std::string avis;
            if (source == Fichier) {
                // The read path writes the text, reloads it, and expects at most one notice; that
                // notice must name the value that stays exactly when the text is refused.
                r.EcrireChaine(c.Nom, c.Valeur);
                module.ChargerParametresConnexion();
                ASSERT_LE(puits.Textes().size(), 1u);
                if (!puits.Textes().empty()) avis = puits.Textes()[0];
                EXPECT_EQ(avis.find("valeur par d\xC3\xA9"
                                    "faut " +
                                    avant) != std::string::npos,
                          !c.Attendu)
                    << avis;
            } else {
                // Only the address and the port can be typed; a typed refusal goes to Refus(), so
                // the error sink must stay empty.
                const bool accepte = std::string(c.Nom) == "Port TCP du Serveur"
                                         ? modele->AppliquerPort(c.Valeur)
                                         : modele->AppliquerAdresse(c.Valeur);
                EXPECT_EQ(accepte, c.Attendu != nullptr);
                EXPECT_TRUE(puits.Textes().empty());
                // Refus() is in CP1252, so it is converted to UTF-8 before being compared with the
                // UTF-8 literal.
                avis = plateforme::Cp1252VersUtf8(modele->Refus());
                EXPECT_EQ(avis.find("valeur pr\xC3\xA9"
                                    "c\xC3\xA9"
                                    "dente " +
                                    avant) != std::string::npos,
                          !c.Attendu)
                    << avis;
            }
            // The value in force is the expected one, or it is still avant after a refusal.
            EXPECT_EQ(lu(c.Nom), c.Attendu ? std::string(c.Attendu) : avant);
            EXPECT_EQ(avis.empty(), c.Attendu != nullptr) << avis;
            // A refusal notice quotes the setting's name followed by the value in
            // CitationReglage's form.
            if (!c.Attendu)
                EXPECT_NE(avis.find(std::string(c.Nom) + " " + plateforme::CitationReglage(c.Valeur)),
                          std::string::npos)
                    << avis;
            // The value written for this case is deleted from both scopes, so the next reload does
            // not find it.
            if (source == Fichier)
                plateforme::SupprimerReglage(plateforme::EPorteeReglages::Machine, r.GetRacine(), c.Nom);
            if (source == Fichier)
                plateforme::SupprimerReglage(plateforme::EPorteeReglages::Utilisateur, r.GetRacine(), c.Nom);
        }
    }
    // A port or address set by code that its rule refuses is never written: the stored one stays.
    r.EcrireChaine("Port TCP du Serveur", "41000");
    client.SetPortTcpServeur("0");
    modele.reset();
    EXPECT_EQ(r.LireChaineMachine("Port TCP du Serveur", ""), "41000");
    EXPECT_EQ(r.LireChaineUtilisateur("Port TCP du Serveur", ""), "41000");
}

// A value read from the file and refused keeps its hand-edited text in the file while the default stands in
// for it; the administrator's own setting of it is written, even when it is that default, and so is another
// value the program gives it.
TEST(ReglesParametresConnexion, ARefusedValueIsWrittenOnlyOnceSet) {
    using plateforme::EPorteeReglages;
    // Rien leaves the value alone, Saisie sets it through the model, and AutreValeur sets it on
    // the client directly.
    enum class EGeste { Rien, Saisie, AutreValeur };
    struct TCas {
        const char* Nom;
        const char* Texte;  // hand-edited in the user's file
        EGeste Geste;
        const char* Attendu;  // in the user's file after the save
    };
    // A trailing backslash makes the hand-edited port or address refused when read; typing the
    // default 49300 still writes it, because the administrator chose it.
    const TCas cas[] = {
        {"Port TCP du Serveur", "18313\\", EGeste::Rien, "18313\\"},
        {"Port TCP du Serveur", "18313\\", EGeste::Saisie, "49300"},  // typed: the default itself
        {"Port TCP du Serveur", "18313\\", EGeste::AutreValeur, "50001"},
        {"Adresse IP du Serveur", "127.0.0.1\\", EGeste::Rien, "127.0.0.1\\"},
        {"Adresse IP du Serveur", "127.0.0.1\\", EGeste::Saisie, "127.0.0.1"},
        {"Adresse IP du Serveur", "127.0.0.1\\", EGeste::AutreValeur, "10.0.0.9"},
        {"Mode Connexion Serveur", "258", EGeste::Rien, "258"},
        {"Mode Connexion Serveur", "258", EGeste::Saisie, "2"},  // the radio button chosen
    };
    const std::string cle = "Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion";
    for (const TCas& c : cas) {
        SCOPED_TRACE(std::string(c.Nom) + " " + std::to_string(static_cast<int>(c.Geste)));
        // Each case gets its own folder and variables, so no case sees another case's files.
        TDossierTemporaire dossier{"refus_connexion"};
        TVariableTemporaire machine{plateforme::kVariableReglagesMachine,
                                    (dossier.Chemin / "machine").c_str()};
        TVariableTemporaire utilisateur{plateforme::kVariableReglagesUtilisateur,
                                        (dossier.Chemin / "utilisateur").c_str()};
        // Only the user scope holds the hand-edited text at the start.
        ASSERT_TRUE(plateforme::EcrireTexteReglage(EPorteeReglages::Utilisateur, cle, c.Nom, c.Texte));
        TPuitsErreursCollecteur puits;
        THorlogeManuelle horloge;
        auto fiche = std::make_unique<TFicheNetClient>(&horloge);
        TEcranClientNouveau ecran(fiche.get());
        TFicheNetClientHttp module(std::move(fiche), ecran);
        // Building the module reads the settings and reports the refused text once.
        ASSERT_EQ(puits.Textes().size(), 1u);
        TEcranPrincipalClientEssai principal(ecran);
        auto modele = std::make_unique<TModeleParametresClient>(module, principal);
        const std::string nom = c.Nom;
        if (c.Geste == EGeste::Saisie) {
            if (nom == "Port TCP du Serveur") EXPECT_TRUE(modele->AppliquerPort("49300"));
            if (nom == "Adresse IP du Serveur") EXPECT_TRUE(modele->AppliquerAdresse("127.0.0.1"));
            if (nom == "Mode Connexion Serveur") modele->ChoisirConnexionAuServeur();
        } else if (c.Geste == EGeste::AutreValeur) {
            TKsClientDonnees& client = module.Fiche().ClientDonnees();
            if (nom == "Port TCP du Serveur") client.SetPortTcpServeur(c.Attendu);
            if (nom == "Adresse IP du Serveur") client.SetAdresseIpServeur(c.Attendu);
        }
        // Freeing the model runs the save being checked.
        modele.reset();
        // With no gesture, the hand-edited text stays in the user file; otherwise the file holds
        // the value that was set.
        EXPECT_EQ(plateforme::LireTexteReglage(EPorteeReglages::Utilisateur, cle, c.Nom, "?"), c.Attendu);
        // The machine scope gains the setting only when a gesture set it.
        EXPECT_EQ(plateforme::ReglageExiste(EPorteeReglages::Machine, cle, c.Nom), c.Geste != EGeste::Rien);
        // A save dates the files when it writes a value; with nothing changed it writes nothing.
        EXPECT_EQ(plateforme::ReglageExiste(EPorteeReglages::Machine, cle, "Derniere Sauvegarde"),
                  c.Geste != EGeste::Rien);
    }
}
