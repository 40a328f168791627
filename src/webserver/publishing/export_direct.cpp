#include "webserver/publishing/export_direct.h"

#include "webserver/compose/identification.h"
#include "webserver/spacesettings/composer_parametres.h"
#include "webserver/spacesettings/table_publication.h"

namespace {

constexpr const char* kFinLigneExport = "\r\n";
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

const char* const kBlocEnseignant[] = {"  <!ELEMENT ENSEIGNANT (CODE,NOM,PRENOM,IDENTIFIANTTORVENDALIQUE)>",
                                       "     <!ELEMENT CODE (#PCDATA)>", "     <!ELEMENT NOM (#PCDATA)>",
                                       "     <!ELEMENT PRENOM (#PCDATA)>",
                                       "     <!ELEMENT IDENTIFIANTTORVENDALIQUE (#PCDATA)>"};
const char* const kBlocDiplome[] = {"  <!ELEMENT DIPLOME (CODE,MATIERE,IDENTIFIANTTORVENDALIQUE)>",
                                    "     <!ELEMENT CODE (#PCDATA)>", "     <!ELEMENT MATIERE (#PCDATA)>",
                                    "     <!ELEMENT IDENTIFIANTTORVENDALIQUE (#PCDATA)>"};
const char* const kBlocSalle[] = {"  <!ELEMENT SALLE (CODE,NOM,IDENTIFIANTTORVENDALIQUE)>",
                                  "     <!ELEMENT CODE (#PCDATA)>", "     <!ELEMENT NOM (#PCDATA)>",
                                  "     <!ELEMENT IDENTIFIANTTORVENDALIQUE (#PCDATA)>"};
const char* const kBlocEtudiant[] = {
    "  <!ELEMENT ETUDIANT (NOM,PRENOM,DATENAISSANCE,IDENTIFIANTTORVENDALIQUE)>",
    "     <!ELEMENT NOM (#PCDATA)>", "     <!ELEMENT PRENOM (#PCDATA)>",
    "     <!ELEMENT DATENAISSANCE (#PCDATA)>", "     <!ELEMENT IDENTIFIANTTORVENDALIQUE (#PCDATA)>"};

class TDocument {
  public:
    TDocument(const char* Feuille) {
        Ligne(kDeclaration);
        Ligne(std::string("<?xml-stylesheet href=\"xsl/") + Feuille + ".xsl\" type=\"text/xsl\"?>");
        Ligne("<!DOCTYPE source [");
    }
    void Ligne(const std::string& Texte) { s_.append(Texte).append(kFinLigneExport); }
    template <std::size_t N>
    void Bloc(const char* const (&Lignes)[N]) {
        for (const char* l : Lignes)
            Ligne(l);
    }
    void DebutListe() {
        Ligne("]>");
        Ouvrir("LISTE");
    }
    void Ouvrir(const char* Nom) { EcrireBaliseOuvrante(s_, Nom); }
    void Fermer(const char* Nom) { EcrireBaliseFermante(s_, Nom); }
    void Champ(const char* Nom, const std::string& Valeur) {
        EcrireNoeudPublication(s_, Nom, gnChaine, Valeur);
    }
    std::string Fin() {
        Fermer("LISTE");
        return std::move(s_);
    }

  private:
    std::string s_;
};

const char* GenreLien(int Genre) {
    switch (Genre) {
        case kExportEnseignants:
            return "ENSEIGNANT";
        case kExportDiplomes:
            return "DIPLOME";
        case kExportSalles:
            return "SALLE";
        default:
            return "ETUDIANT";
    }
}

void LigneEleve(TDocument& d, const TLigneExportEleve& e) {
    d.Ouvrir("ETUDIANT");
    d.Champ("NOM", e.Nom);
    d.Champ("PRENOM", e.Prenom);
    d.Champ("DATENAISSANCE", e.DateNaissance);
    d.Champ("IDENTIFIANTTORVENDALIQUE", LienPageRessource(e.Identifiant, kExportEleves));
    d.Fermer("ETUDIANT");
}

}  // namespace

std::string LienPageRessource(const std::string& Identifiant, int Genre) {
    if (Identifiant.empty()) return {};
    return std::string("krn?genre=") + GenreLien(Genre) + "&identifiant=" + Identifiant;
}

std::string LienListeEtudiantsDiplome(const std::string& Identifiant) {
    if (Identifiant.empty()) return {};
    return "krn?genre=LISTEETUDIANT&identifiant=" + Identifiant;
}

std::string ExporterListeRessources(int Genre, IDonneesPubliees& Donnees) {
    static const char* const kFeuilles[] = {"enseignant", "diplome", "etudiant", "salle"};
    TDocument d(kFeuilles[Genre & 3]);
    d.Ligne("  <!ELEMENT LISTE (ENSEIGNANT, DIPLOME,SALLE,ETUDIANT)>");
    d.Bloc(kBlocEnseignant);
    d.Bloc(kBlocDiplome);
    d.Bloc(kBlocSalle);
    d.Bloc(kBlocEtudiant);
    d.DebutListe();
    if (Genre == kExportEleves) {
        Donnees.ParcourirEleves([&](const TLigneExportEleve& e) { LigneEleve(d, e); });
        return d.Fin();
    }
    const std::uint8_t genre = Genre == kExportEnseignants ? kGenreEnseignant
                               : Genre == kExportDiplomes  ? kGenreDiplome
                                                           : kGenreSalle;
    Donnees.ParcourirRessourcesGenreParNom(genre, [&](const TLigneExportRessource& r) {
        const std::string lien = LienPageRessource(r.Identifiant, Genre);
        if (Genre == kExportEnseignants) {
            d.Ouvrir("ENSEIGNANT");
            d.Champ("CODE", r.Code);
            d.Champ("NOM", r.Nom);
            d.Champ("PRENOM", r.Prenom);
            d.Champ("IDENTIFIANTTORVENDALIQUE", lien);
            d.Fermer("ENSEIGNANT");
        } else if (Genre == kExportDiplomes) {
            d.Ouvrir("DIPLOME");
            d.Champ("CODE", r.Code);
            d.Champ("MATIERE", r.Nom);
            d.Champ("IDENTIFIANTTORVENDALIQUE", lien);
            d.Fermer("DIPLOME");
        } else {
            d.Ouvrir("SALLE");
            d.Champ("CODE", r.Code);
            d.Champ("NOM", r.Nom);
            d.Champ("IDENTIFIANTTORVENDALIQUE", lien);
            d.Fermer("SALLE");
        }
    });
    return d.Fin();
}

std::string ExporterDiplomesAvecListeEtudiants(IDonneesPubliees& Donnees) {
    TDocument d("diplome");
    d.Ligne("  <!ELEMENT LISTE (DIPLOME)>");
    d.Bloc(kBlocDiplome);
    d.DebutListe();
    Donnees.ParcourirRessourcesGenreParNom(kGenreDiplome, [&](const TLigneExportRessource& r) {
        d.Ouvrir("DIPLOME");
        d.Champ("CODE", r.Code);
        d.Champ("MATIERE", r.Nom);
        d.Champ("IDENTIFIANTTORVENDALIQUE", LienListeEtudiantsDiplome(r.Identifiant));
        d.Fermer("DIPLOME");
    });
    return d.Fin();
}

std::string ExporterListeEtudiantsDiplome(const std::string& Identifiant, IDonneesPubliees& Donnees) {
    TDocument d("etudiant");
    d.Ligne("  <!ELEMENT LISTE (ETUDIANT)>");
    d.Bloc(kBlocEtudiant);
    d.DebutListe();
    Donnees.ParcourirElevesDiplome(Identifiant, [&](const TLigneExportEleve& e) { LigneEleve(d, e); });
    return d.Fin();
}

std::string ComposerExportDirect(std::int32_t Genre, IDonneesPubliees& Donnees) {
    switch (Genre) {
        case 0:
            return ExporterListeRessources(kExportDiplomes, Donnees);
        case 1:
            return ExporterListeRessources(kExportEleves, Donnees);
        case 2:
            return ExporterListeRessources(kExportEnseignants, Donnees);
        case 3:
            return ExporterListeRessources(kExportSalles, Donnees);
        case 4:
            return ExporterDiplomesAvecListeEtudiants(Donnees);
        case 5:
            return "<XML></XML>";
        default:
            return ComposerErreurXML("2");
    }
}
