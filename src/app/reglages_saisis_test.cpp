// The values the person set at the window and where their saves went: at the end, those that no settings file
// got (each scope's save failed, or was kept and then dropped) are named by their field's label and their
// value; one that either file got is not, nor any value the program writes by itself.
#include "app/reglages_saisis.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using plateforme::EPorteeReglages;
using plateforme::TReglageAbandonne;

constexpr const char* kCle = "Software\\Ombrelys\\Torvendalique\\Serveur Http\\Connexion";

TEST(ReglagesSaisis, OnlyTheValuesNoScopeGotAreNamedByTheirLabel) {
    const TReglagesSaisis::TSaisie port{"Port TCP", kCle, "Port TCP du Serveur", "18313"};
    const TReglagesSaisis::TSaisie adresse{"Adresse IP du serveur", kCle, "Adresse IP du Serveur",
                                           "10.0.0.7"};
    const TReglagesSaisis::TSaisie mode{
        "Connexion directe au serveur de donn\xe9"
        "es",
        kCle, "Mode Connexion Serveur", ""};
    // The store's form of a dropped value's path, as another spelling of the key gives it.
    const auto abandon = [](EPorteeReglages Portee, const char* Nom) {
        return TReglageAbandonne{
            Portee, plateforme::CheminReglage("software/ombrelys/TORVENDALIQUE/serveur http/connexion", Nom)};
    };
    const TReglageAbandonne portMachine = abandon(EPorteeReglages::Machine, "port tcp du serveur");
    const TReglageAbandonne portUtilisateur = abandon(EPorteeReglages::Utilisateur, "Port TCP du Serveur");
    // A value the program writes by itself, dropped.
    const TReglageAbandonne nombre{
        EPorteeReglages::Machine, plateforme::CheminReglage("Software\\Ombrelys\\TORVENDALIQUE\\6.0\\Session",
                                                            "NombreBasesMemorisees")};
    const struct {
        const char* Nom;
        bool Machine, Utilisateur;  // the scopes whose save took the port (written or kept)
        std::vector<TReglageAbandonne> Abandonnes;
        bool Nomme;
    } cas[] = {
        {"written to both", true, true, {}, false},
        {"the user's file written, the machine's kept and dropped", true, true, {portMachine}, false},
        {"the machine's written, the user's refused", true, false, {}, false},
        {"both kept and dropped", true, true, {portMachine, portUtilisateur, nombre}, true},
        {"the user's refused, the machine's kept and dropped", true, false, {portMachine}, true},
        {"both refused", false, false, {}, true},
    };
    for (const auto& c : cas) {
        SCOPED_TRACE(c.Nom);
        TReglagesSaisis saisis;
        saisis.Noter(port, c.Machine, c.Utilisateur);
        std::vector<std::string> attendu;
        if (c.Nomme) attendu.push_back("Port TCP : 18313");
        EXPECT_EQ(saisis.NonEnregistres(c.Abandonnes), attendu);
    }
    // Several values, in the order they were first set; a choice without text by its label alone; a value
    // saved again counts by its last save, in its first place.
    TReglagesSaisis saisis;
    saisis.Noter(port, false, false);
    saisis.Noter(mode, true, true);
    saisis.Noter(adresse, true, true);
    saisis.Noter({"Port TCP", kCle, "Port TCP du Serveur", "18314"}, true, true);
    EXPECT_EQ(saisis.NonEnregistres({abandon(EPorteeReglages::Machine, "Mode Connexion Serveur"),
                                     abandon(EPorteeReglages::Utilisateur, "Mode Connexion Serveur"),
                                     abandon(EPorteeReglages::Machine, "Adresse IP du Serveur"),
                                     abandon(EPorteeReglages::Utilisateur, "Adresse IP du Serveur"),
                                     portMachine, portUtilisateur}),
              (std::vector<std::string>{"Port TCP : 18314",
                                        "Connexion directe au serveur de donn\xe9"
                                        "es",
                                        "Adresse IP du serveur : 10.0.0.7"}));
    saisis.Noter({"Port TCP", kCle, "Port TCP du Serveur", "18315"}, true, false);
    EXPECT_EQ(saisis.NonEnregistres({}), std::vector<std::string>{});
    saisis.Vider();
    EXPECT_EQ(saisis.NonEnregistres({portMachine, portUtilisateur}), std::vector<std::string>{});
}

}  // namespace
