// What the pages of the publication read of the publication parameters of the web spaces: the active flag of
// a top folder and the value texts of the nodes under it.
//
// A top folder is named by its root name and index: "PageAccueil" 0 (the home page), "Espace" 0 to 2 (the
// teachers', students' and guests' spaces), "Divers" 0. A node under it is named by a path of node names
// separated by "/", a name followed by an index in brackets for a node of index other than 0 (names may hold
// ".": "Entete.CouleurFond", "AccesEspace[1]/NomEspace"). Values are the nodes' texts: Booleans "vrai"/"faux"
// (any text that ValeurPublicationVraie reads as True counts), colours "#RRGGBB", numbers in decimal; an
// absent node or folder reads as the empty text and an inactive folder.
//
// TParametresPublicationTable reads the publication-settings table of the replica (table_publication.h);
// TParametresPublicationMemoire holds the values in memory (tests).
#pragma once

#include <map>
#include <string>
#include <string_view>

class ILecteurParametresPublication {
  public:
    virtual ~ILecteurParametresPublication() = default;
    virtual bool LireParametrePublicationActif(std::string_view Racine, int Indice) = 0;
    virtual std::string LireValeurPublication(std::string_view Racine, int Indice,
                                              std::string_view Chemin) = 0;
};

// "1", "TRUE" or "VRAI" in any case.
bool ValeurPublicationVraie(std::string_view Texte);

class TParametresPublicationTable : public ILecteurParametresPublication {
  public:
    bool LireParametrePublicationActif(std::string_view Racine, int Indice) override;
    std::string LireValeurPublication(std::string_view Racine, int Indice, std::string_view Chemin) override;
};

class TParametresPublicationMemoire : public ILecteurParametresPublication {
  public:
    void DefinirActif(std::string_view Racine, int Indice, bool Actif);
    void DefinirValeur(std::string_view Racine, int Indice, std::string_view Chemin, std::string Valeur);

    bool LireParametrePublicationActif(std::string_view Racine, int Indice) override;
    std::string LireValeurPublication(std::string_view Racine, int Indice, std::string_view Chemin) override;

  private:
    static std::string Cle(std::string_view Racine, int Indice, std::string_view Chemin);
    std::map<std::string, bool, std::less<>> actifs_;
    std::map<std::string, std::string, std::less<>> valeurs_;
};
