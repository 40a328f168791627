// basegen: writes a sample timetable base for the replica's tests and benchmarks.
//
//   basegen --description <file> --sortie <folder> [--chaines <CHAINES.xml> | --nom-site-defaut <text>]
//           [--relation-orpheline]
//   basegen --echelle <seed> --sortie <folder> [--cours N] [--enseignants N] [--etudiants N] [--relations N]
//           [--manifeste-complet] [--chaines <CHAINES.xml> | --nom-site-defaut <text>]
//
// The name of the default site is the French module's text of "VelEtatNomSiteDefaut", read from the given
// CHAINES.xml (or given directly). Outputs are listed in sorties.h. A description error prints the line at
// fault on the error output, writes nothing and exits with 1; a usage error exits with 2. With
// --relation-orpheline the base holds one more .RLC record, whose course does not exist (constructeur.h).
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "chaines.h"
#include "constructeur.h"
#include "description.h"
#include "echelle.h"
#include "generateur.h"

namespace {

int Usage(const std::string& message) {
    std::cerr << "basegen : " << message << "\n"
              << "usage : basegen --description <fichier> --sortie <dossier> [--chaines <CHAINES.xml>]"
                 " [--relation-orpheline]\n"
              << "        basegen --echelle <graine> --sortie <dossier> [--cours N] [--enseignants N] "
                 "[--etudiants N]"
                 " [--relations N] [--manifeste-complet] [--chaines <CHAINES.xml>]\n";
    return 2;
}

bool Lire(const std::string& chemin, std::string& contenu) {
    std::ifstream entree(chemin, std::ios::binary);
    if (!entree) return false;
    std::ostringstream tampon;
    tampon << entree.rdbuf();
    contenu = tampon.str();
    return !entree.bad();
}

bool Nombre(const std::string& texte, long long& valeur) {
    try {
        std::size_t fin = 0;
        valeur = std::stoll(texte, &fin);
        return fin == texte.size();
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

int main(int argc, char** argv) {
    std::string description, sortie, chaines, nomSite, graine;
    bool manifesteComplet = false, relationOrpheline = false;
    basegen::TParametresEchelle echelle;
    for (int i = 1; i < argc; ++i) {
        const std::string option = argv[i];
        if (option == "--manifeste-complet") {
            manifesteComplet = true;
            continue;
        }
        if (option == "--relation-orpheline") {
            relationOrpheline = true;
            continue;
        }
        if (i + 1 >= argc) return Usage("l'option " + option + " attend une valeur");
        const std::string valeur = argv[++i];
        long long nombre = 0;
        if (option == "--description") {
            description = valeur;
        } else if (option == "--sortie") {
            sortie = valeur;
        } else if (option == "--chaines") {
            chaines = valeur;
        } else if (option == "--nom-site-defaut") {
            nomSite = valeur;
        } else if (option == "--echelle") {
            graine = valeur;
        } else if ((option == "--cours" || option == "--enseignants" || option == "--etudiants" ||
                    option == "--relations") &&
                   Nombre(valeur, nombre) && nombre >= 0 && nombre <= 10000000) {
            (option == "--cours"         ? echelle.cours
             : option == "--enseignants" ? echelle.enseignants
             : option == "--etudiants"   ? echelle.etudiants
                                         : echelle.relations) = static_cast<int>(nombre);
        } else {
            return Usage("option ou valeur inconnue : " + option + " " + valeur);
        }
    }
    if (sortie.empty() || description.empty() == graine.empty()) {
        return Usage("il faut --sortie et soit --description, soit --echelle");
    }
    if (nomSite.empty()) {
        std::string fichier;
        if (chaines.empty() || !Lire(chaines, fichier))
            return Usage("--chaines <CHAINES.xml> lisible ou --nom-site-defaut requis");
        if (!basegen::TexteChaine(fichier, "VelEtatNomSiteDefaut", nomSite)) {
            std::cerr << "basegen : " << chaines << " ne contient pas VelEtatNomSiteDefaut\n";
            return 1;
        }
    }
    try {
        basegen::TOptionsConstruction options;
        options.nomSiteDefaut = nomSite;
        options.relationOrpheline = relationOrpheline;
        std::vector<basegen::TLigneDescription> lignes;
        if (!description.empty()) {
            std::string texte;
            if (!Lire(description, texte)) {
                std::cerr << "basegen : impossible de lire " << description << "\n";
                return 1;
            }
            lignes = basegen::LireDescription(texte);
        } else {
            long long valeur = 0;
            if (!Nombre(graine, valeur) || valeur < 0) return Usage("la graine est un entier positif");
            echelle.graine = static_cast<std::uint64_t>(valeur);
            lignes = basegen::LignesEchelle(echelle);
            options.lignesManifeste = manifesteComplet;
        }
        basegen::Generer(lignes, options, sortie);
    } catch (const basegen::EDescription& erreur) {
        std::cerr << description << " : " << erreur.what() << "\n";
        return 1;
    } catch (const std::exception& erreur) {
        std::cerr << "basegen : " << erreur.what() << "\n";
        return 1;
    }
    return 0;
}
