// The administration frames made by the class each display of the main window names: every known class gives
// a frame of that class, child of the parent given, that refreshes itself; an unknown class gives nothing.
#include "app/admin/frames_admin.h"

#include <QWidget>

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/admin/essai_operations_admin_test.h"
#include "app/admin/frame_affichage.h"
#include "app/admin/parametres/essai_serveur_http_test.h"
#include "app/environnement_test.h"
#include "app/publication/ecran_client_nouveau.h"
#include "app/publication/fiche_net_client_http.h"
#include "clientserver/dataclient/fiche_net_client.h"
#include "clientserver/transport/minuteur.h"
#include "ui/module_francais_essai_test.h"

namespace {

// Answers fixed values: a connection state, its sentence and a non-empty unlocking user code.
// ChangerPlanning does nothing, and AutoriserReglage keeps the base answer true, so every setting
// control is allowed.
class TEcranFramesAdmin : public IEcranPrincipal {
  public:
    std::uint8_t EtatClient() const override { return 30; }
    std::string TexteEtat() const override { return "Base publiée"; }
    std::string UtilisateurConnecte() const override { return "KXF"; }
    void ChangerPlanning(std::int32_t) override {}
};

TEST(FramesAdmin, EachDisplayClassGivesItsFrame) {
    TModuleFrancaisEssai francais;
    // The folder name carries the process id so that runs side by side do not share it; it is
    // removed once the inner block has ended.
    const std::filesystem::path reglages =
        std::filesystem::temp_directory_path() / ("tv-frames-admin-" + std::to_string(getpid()));
    {
        // Both settings locations point inside that folder before any module is made.
        const TVariableTemporaire machine("TV_REGLAGES_MACHINE", (reglages / "machine").c_str());
        const TVariableTemporaire utilisateur("TV_REGLAGES_UTILISATEUR", (reglages / "utilisateur").c_str());
        THorlogeManuelle horloge;
        auto fiche = std::make_unique<TFicheNetClient>(&horloge);
        TEcranClientNouveau etat(fiche.get());
        TFicheNetClientHttp client(std::move(fiche), etat);
        // Set to do nothing, so the client module's call of this callback has no effect here.
        client.DesActivationServiceWeb = [] {};
        TServeurHttpEssai serveur;
        essai_admin::TOperationsEnregistrees operations;
        TEcranFramesAdmin ecran;
        // The skin is left null, so the settings frames take their parents' skin.
        const TModulesFramesAdmin modules{
            client.Fiche().BaseUtilisateurs(), operations, ecran, client, *serveur.Serveur, nullptr};
        QWidget parent;
        for (const char* classe :
             {"TFrameListeSimpleProfilsServeur", "TFrameListeProfilsServeur", "TFicheListeUtilisateurs",
              "TFicheProfilsUtilisateurs", "TFicheListesAffectationUtilisateurs", "TFicheParametresClient",
              "TFicheParametresAdresseConnexion", "TFicheParametresHttpIntegration",
              "TFicheParametresHttpOptimisation"}) {
            // Any failure below is labelled with the class being tried.
            SCOPED_TRACE(classe);
            std::unique_ptr<QWidget> frame = CreerFrameAdmin(classe, &parent, modules);
            ASSERT_NE(frame, nullptr);
            EXPECT_EQ(frame->parentWidget(), &parent);
            // Each frame must be reachable as IFrameAffichage by dynamic_cast, as the main window
            // reaches it, then gets its first refresh.
            auto* affichage = dynamic_cast<IFrameAffichage*>(frame.get());
            ASSERT_NE(affichage, nullptr);
            affichage->Actualiser();
        }
        EXPECT_EQ(CreerFrameAdmin("TFrameInconnue", &parent, modules), nullptr);
        // Neither the creation nor the first refresh of any frame may have sent a user-base
        // request.
        EXPECT_TRUE(operations.Requetes.empty());
    }
    // A removal error goes into e instead of being thrown, so a leftover folder does not fail the
    // test.
    std::error_code e;
    std::filesystem::remove_all(reglages, e);
}

}  // namespace
