// The main window's work group and its objects (over the display navigation model):
//
// TGroupeDeTravailZR keeps the PNG pictures of its displays by name: Image(Nom) loads the picture of that
// name from the resource module on its first request and keeps it (an absent picture is kept empty); the
// pictures go with the group. TAffichageZR is a display that shows a picture of its group (not its own) and
// names the class of the frame it hosts (ClasseFrame). The four tab classes are plain tabs named for the
// window's table.
//
// CreerGroupePrincipal builds PRNCP from affichages_principaux.h: captions and hints translated (UTF-8), every
// display's picture from the group, each tab's first display current, PLANGS/LISTE current, PRM_PUB
// disabled. Main thread only.
#pragma once

#include <map>
#include <memory>
#include <string>

#include "ui/navigation/affichages/affichage.h"
#include "ui/navigation/affichages/groupe_de_travail.h"

class TGroupeDeTravailZR : public TGroupeDeTravail {
  public:
    using TGroupeDeTravail::TGroupeDeTravail;
    ~TGroupeDeTravailZR() override;
    const QImage* Image(const std::string& Nom);

  private:
    std::map<std::string, std::unique_ptr<QImage>> Images_;
};

class TAffichageZR : public TAffichage {
  public:
    TAffichageZR(std::string Nom, std::string Classe)
        : TAffichage(std::move(Nom), false), ClasseFrame(std::move(Classe)) {}
    std::string ClasseFrame;
};

class TOngletPlannings : public TOnglet {
  public:
    using TOnglet::TOnglet;
};
class TOngletUtilisateurs : public TOnglet {
  public:
    using TOnglet::TOnglet;
};
class TOngletParametresConnexion : public TOnglet {
  public:
    using TOnglet::TOnglet;
};
class TOngletParametresPublication : public TOnglet {
  public:
    using TOnglet::TOnglet;
};

std::unique_ptr<TGroupeDeTravailZR> CreerGroupePrincipal();
