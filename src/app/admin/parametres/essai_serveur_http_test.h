// Test support of the publication settings frames: the HTTP data module made as the program makes it, in a
// program folder of its own (a fresh temporary folder holding the 45 shipped web files, each with a content
// whose digest the module is given, so the start-up check passes), the spaces' active flags in memory, and
// the messages recorded. The previous program folder comes back afterwards. Completer fills what else the
// module is given (its window, its users, its profiles); left out, their headless forms.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <memory>
#include <string>

#include "platform/files/dossier_programme.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "webserver/crypto/empreinte_md5.h"
#include "webserver/publishing/fiche_serveur_http.h"
#include "webserver/publishing/fichiers_web.h"
#include "webserver/spacesettings/lecteur_parametres_publication.h"

class TServeurHttpEssai {
  public:
    // Reglages: items of "parametreNet.txt" written before the module reads it (none: no file).
    explicit TServeurHttpEssai(const std::string& Reglages = {},
                               const std::function<void(TDependancesServeurHttp&)>& Completer = {})
        : precedent_(plateforme::DossierProgramme()) {
        std::string modele = (std::filesystem::temp_directory_path() / "tv-parametres-XXXXXX").string();
        if (mkdtemp(modele.data()) == nullptr) throw std::runtime_error("mkdtemp");
        Dossier = modele + "/";
        for (const TFichierWebLivre& f : kFichiersWeb) {
            const std::string url = Servi(f);
            const std::filesystem::path chemin = Dossier + "wwwroot/" + url;
            std::filesystem::create_directories(chemin.parent_path());
            std::ofstream(chemin, std::ios::binary) << "contenu de " + url;
        }
        if (!Reglages.empty())
            std::ofstream(Dossier + "parametreNet.txt", std::ios::binary)
                << "version1.0;" + Reglages + "\r\n";
        plateforme::DefinirDossierProgramme(Dossier);
        TDependancesServeurHttp d;
        d.Parametres = &Publication;
        if (Completer) Completer(d);
        d.Empreintes = [](std::string_view Url) {
            return CalculerMD5Minuscules("contenu de " + std::string(Url));
        };
        Serveur = std::make_unique<TFicheServeurHttp>(std::move(d));
        Serveur->ServiceWeb().Serveur().SetAddr("127.0.0.1");
        EXPECT_TRUE(Serveur->CreationReussie());
    }
    ~TServeurHttpEssai() {
        Serveur.reset();
        plateforme::DefinirDossierProgramme(precedent_);
        std::error_code e;
        std::filesystem::remove_all(Dossier, e);
    }
    TServeurHttpEssai(const TServeurHttpEssai&) = delete;
    TServeurHttpEssai& operator=(const TServeurHttpEssai&) = delete;

    static std::string Servi(const TFichierWebLivre& f) {
        std::string s(f.Url.empty() ? f.Chemin : f.Url);
        std::replace(s.begin(), s.end(), '\\', '/');
        return s;
    }
    // The settings file as written.
    std::string Fichier() const {
        std::ifstream f(Dossier + "parametreNet.txt", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    }

    plateforme::TInterfaceUtilisateurEnregistreuse Ui;
    TParametresPublicationMemoire Publication;
    std::string Dossier;  // with its trailing "/"
    std::unique_ptr<TFicheServeurHttp> Serveur;

  private:
    std::string precedent_;
};
