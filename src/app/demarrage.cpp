#include "app/demarrage.h"

#include <cstdio>
#include <cstring>
#include <memory>
#include <thread>

#include "app/application_serveur_http.h"
#include "clientserver/codec/codage.h"
#include "clientserver/network/module_reseau.h"
#include "dataengines/objectdb/base.h"
#include "dataengines/objectdb/champ_interface.h"
#include "dataengines/objectdb/champ_object.h"
#include "dataengines/objectdb/champs.h"
#include "dataengines/objectdb/custom_champ.h"
#include "dataengines/objectdb/parametre_interface.h"
#include "dataengines/objectdb/parametre_reference_article.h"
#include "dataengines/objectdb/table.h"
#include "foundation/arbre.h"
#include "foundation/classe_finalisable.h"
#include "foundation/collectable.h"
#include "foundation/containers/array_of_booleen.h"
#include "foundation/containers/array_of_cardinal.h"
#include "foundation/containers/array_of_classes.h"
#include "foundation/containers/array_of_domaine.h"
#include "foundation/containers/array_of_double.h"
#include "foundation/containers/array_of_duree.h"
#include "foundation/containers/array_of_integer.h"
#include "foundation/containers/array_of_numero.h"
#include "foundation/containers/array_of_real.h"
#include "foundation/containers/array_of_single.h"
#include "foundation/containers/array_of_string.h"
#include "foundation/containers/array_of_tdatetime.h"
#include "foundation/containers/array_of_tobject.h"
#include "foundation/containers/array_of_widestring.h"
#include "foundation/containers/tableau_indices.h"
#include "foundation/containers/valeur_hebdomadaire.h"
#include "foundation/parametre.h"
#include "foundation/parametre_ensemble.h"
#include "foundation/pile_appels.h"
#include "foundation/resultat.h"
#include "foundation/serializable.h"
#include "foundation/service.h"
#include "foundation/service_verification.h"
#include "i18n/dictionnaire.h"
#include "platform/application_plateforme.h"
#include "platform/signal_arret.h"

void InitialiserModules() {
    // Foundation: the events and services first, then the parameter and property families that the result,
    // tree and array classes are made of, then those classes.
    InitialiserEventIdsServices();
    InitialiserModuleVerification();
    InitialiserParametres();
    InitialiserParametreEnsemble();
    InitialiserProprietesPubliees();
    InitialiserModuleResultat();
    InitialiserModuleCollectables();
    InitialiserModuleArbre();
    InitialiserTableauIndices();
    InitialiserModuleArrayOfBooleen();
    InitialiserModuleArrayOfCardinal();
    InitialiserModuleArrayOfNumero();
    InitialiserModuleArrayOfClasses();
    InitialiserModuleArrayOfDomaine();
    InitialiserModuleArrayOfDouble();
    InitialiserModuleArrayOfDuree();
    InitialiserModuleArrayOfInteger();
    InitialiserModuleArrayOfReal();
    InitialiserModuleArrayOfSingle();
    InitialiserModuleArrayOfString();
    InitialiserModuleArrayOfTDateTime();
    InitialiserModuleArrayOfTObject();
    InitialiserModuleArrayOfWideString();
    InitialiserModuleValeurHebdomadaire();
    InitialiserDebug();
    // Object database: the field registry and its kinds, the parameters, then tables and bases.
    InitialiserModuleCustomChamp();
    InitialiserModuleChamps();
    InitialiserModuleChampInterface();
    InitialiserModuleChampObject();
    InitialiserModuleParametreInterface();
    InitialiserModuleParametreReferenceArticle();
    InitialiserModuleTable();
    InitialiserModuleBase();
    // Localisation: chooses and installs the translation module.
    InitialiserModuleTraduction();
    // Client/server layer: the login and password holders, then the network object model (its own step
    // runs the object database's again first, which registers nothing new).
    InitialiserCodage();
    InitialiserModuleReseau();
    // The application.
    InitialiserModuleApplication();
}

void FinaliserModules() {
    FinaliserModuleApplication();
    FinaliserModuleTraduction();
    FinaliserModuleCustomChamp();
}

std::string TexteAide(const std::string& Programme) {
    return "Usage : " + Programme +
           " [profil] [identifiants] [-svc]\n"
           "\n"
           "Serveur de publication web TORVENDALIQUE.\n"
           "\n"
           "  profil        le profil serveur \xC3\xA0 publier (mode service)\n"
           "  identifiants  les identifiants brouill\xC3\xA9s de la connexion (mode service ; sinon le "
           "fichier\n"
           "                d'identifiants \"identifiants\" que systemd donne dans $CREDENTIALS_DIRECTORY)\n"
           "  -svc, /svc    fonctionne comme service systemd (arr\xC3\xAat par SIGTERM)\n"
           "  -h, --help    affiche cette aide\n"
           "\n"
           "Variables d'environnement : TV_DOSSIER_PROGRAMME (dossier du programme), "
           "TV_DOSSIER_UNITES_SYSTEMD,\n"
           "TV_DOSSIER_IDENTIFIANTS_SERVICES.\n";
}

int ExecuterProgramme(int argc, char** argv) {
    for (int i = 1; i < argc; ++i) {
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "-h") == 0) {
            std::fputs(TexteAide(argc > 0 ? argv[0] : "serveur_http").c_str(), stdout);
            return 0;
        }
    }
    plateforme::TApplicationPlateforme::Creer(argc, argv);
    InitialiserModules();
    int code = 0;
    try {
        TApplicationCalvane* application = ObtenirApplication();
        // Outside service mode SIGTERM and SIGINT end the main loop too, so that the shutdown order runs.
        std::unique_ptr<plateforme::TAttenteArret> arret;
        std::thread veille;
        if (!application->EnModeService()) {
            arret = std::make_unique<plateforme::TAttenteArret>();
            veille = std::thread([&arret] {
                if (arret->Attendre() == plateforme::TAttenteArret::TCause::Signal)
                    plateforme::TApplicationPlateforme::Instance()->Terminer();
            });
        }
        application->Executer();
        if (veille.joinable()) {
            arret->Reveiller();
            veille.join();
        }
        code = application->CodeSortie();
    } catch (const std::exception& e) {
        JournaliserTexte(e.what());
        code = 1;
    }
    FinaliserModules();
    FinaliserClassesFinalisables();
    return code;
}
