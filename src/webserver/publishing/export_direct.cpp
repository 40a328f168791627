/*
 * Builds the direct XML exports, each as one string with CR LF line ends. A TDocument writes the
 * XML declaration and the stylesheet instruction when it is built. DebutListe must come next: it
 * writes the inline DTD and opens LISTE. Rows are then appended through Ouvrir, Champ and Fermer
 * as an IDonneesPubliees walk calls back once per row, and Fin closes LISTE and moves the buffer
 * out. The link fields come from LienPageRessource and LienListeEtudiantsDiplome, which
 * percent-encode the identifier, and ComposerExportDirect maps a request's kind number onto the
 * exporters.
 */
#include "webserver/publishing/export_direct.h"

#include "webserver/compose/identification.h"
#include "webserver/spacesettings/composer_parametres.h"
#include "webserver/spacesettings/table_publication.h"

#include <algorithm>
#include <initializer_list>
#include <string_view>
#include <vector>

namespace {

constexpr const char* kFinLigneExport = "\r\n";
constexpr const char* kDeclaration = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>";

// The declarations of the row kinds and of their fields; each field element is declared once, with its
// attribute T (always 3, a text).
struct TRangee {
    const char* Nom;
    // Comma-separated field names without blanks. The string is written as is as the row's content
    // model, and DebutListe splits it on commas to declare each field.
    const char* Contenu;
};
constexpr TRangee kEnseignant{"ENSEIGNANT", "CODE,NOM,PRENOM,IDENTIFIANTTORVENDALIQUE"};
constexpr TRangee kDiplome{"DIPLOME", "CODE,MATIERE,IDENTIFIANTTORVENDALIQUE"};
constexpr TRangee kSalle{"SALLE", "CODE,NOM,IDENTIFIANTTORVENDALIQUE"};
constexpr TRangee kEtudiant{"ETUDIANT", "NOM,PRENOM,DATENAISSANCE,IDENTIFIANTTORVENDALIQUE"};

class TDocument {
  public:
    // Writes the prolog up to the opening of the internal subset, so DebutListe must follow or the
    // DOCTYPE stays open.
    TDocument(const char* Feuille) {
        Ligne(kDeclaration);
        Ligne(std::string("<?xml-stylesheet href=\"xsl/") + Feuille + ".xsl\" type=\"text/xsl\"?>");
        Ligne("<!DOCTYPE LISTE [");
    }
    void Ligne(const std::string& Texte) { s_.append(Texte).append(kFinLigneExport); }
    // The DTD of a list of rows of the given kinds, then the opening of the list.
    void DebutListe(std::initializer_list<TRangee> Rangees) {
        // choix becomes the alternation of the row kinds, for example
        // "ENSEIGNANT|DIPLOME|SALLE|ETUDIANT". champs keeps each field name once, in the order it
        // is first met: for the four kinds that is CODE, NOM, PRENOM, IDENTIFIANTTORVENDALIQUE,
        // MATIERE, DATENAISSANCE.
        std::string choix;
        std::vector<std::string> champs;
        for (const TRangee& r : Rangees) {
            choix += (choix.empty() ? "" : "|") + std::string(r.Nom);
            for (std::string_view reste = r.Contenu; !reste.empty();) {
                // find gives npos after the last field, and min clamps it to the size so that
                // field is taken whole. For "CODE,NOM" this gives 4 and then 3.
                const std::size_t virgule = std::min(reste.find(','), reste.size());
                std::string champ(reste.substr(0, virgule));
                // A field shared by several row kinds, such as NOM in ENSEIGNANT, SALLE and
                // ETUDIANT, is declared only on its first occurrence, since a DTD may declare an
                // element only once.
                if (std::find(champs.begin(), champs.end(), champ) == champs.end())
                    champs.push_back(std::move(champ));
                // Skips the field and its comma. After the last field, virgule + 1 would pass the
                // end: for "NOM" it is 4 against a size of 3, so the min removes exactly what is
                // left and ends the loop.
                reste.remove_prefix(std::min(virgule + 1, reste.size()));
            }
        }
        // The "*" lets a list hold no row, as the student list of an unknown diploma does.
        Ligne("  <!ELEMENT LISTE (" + choix + ")*>");
        for (const TRangee& r : Rangees)
            Ligne(std::string("  <!ELEMENT ") + r.Nom + " (" + r.Contenu + ")>");
        for (const std::string& c : champs) {
            Ligne("  <!ELEMENT " + c + " (#PCDATA)>");
            Ligne("  <!ATTLIST " + c + " T CDATA #FIXED \"3\">");
        }
        Ligne("]>");
        // LISTE is opened here, and Fin is what closes it.
        Ouvrir("LISTE");
    }
    void Ouvrir(const char* Nom) { EcrireBaliseOuvrante(s_, Nom); }
    void Fermer(const char* Nom) { EcrireBaliseFermante(s_, Nom); }
    // Every field is written as gnChaine, and the DTD fixes T to "3" for each field, so the two
    // must agree for the document to validate.
    void Champ(const char* Nom, const std::string& Valeur) {
        EcrireNoeudPublication(s_, Nom, gnChaine, Valeur);
    }
    // Moves the buffer out and leaves the document empty, so call Fin once, last.
    std::string Fin() {
        Fermer("LISTE");
        return std::move(s_);
    }

  private:
    std::string s_;
};

// Any kind other than teachers, diplomas or rooms, kExportEleves included, gives ETUDIANT.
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

// The identifier as a query value: every byte but the unreserved ones (letters, digits, "-", ".", "_", "~")
// as "%" and two upper-case hex digits, so that "&", "#", "+", "%", a blank or a CP1252 letter can neither
// end the value nor change the link's meaning; the direct page decodes it back to the same bytes.
std::string ValeurDeRequete(const std::string& Valeur) {
    static constexpr char kHexa[] = "0123456789ABCDEF";
    std::string s;
    // The input size is a lower bound only: each encoded byte takes three characters.
    s.reserve(Valeur.size());
    for (const char c : Valeur) {
        // The cast makes bytes of 0x80 and above index kHexa from 8 to F rather than as negative
        // values. For example 0xE9 gives 14 and 9, hence "%E9", and '&' gives "%26".
        const auto o = static_cast<unsigned char>(c);
        if ((o >= 'A' && o <= 'Z') || (o >= 'a' && o <= 'z') || (o >= '0' && o <= '9') || o == '-' ||
            o == '.' || o == '_' || o == '~') {
            s.push_back(c);
        } else {
            s.push_back('%');
            s.push_back(kHexa[o >> 4]);
            s.push_back(kHexa[o & 15]);
        }
    }
    return s;
}

// Shared by the full student list and the student list of one diploma, so both write the field
// order that ETUDIANT declares.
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
    // A row without identifier gets an empty field rather than a link with an empty value.
    if (Identifiant.empty()) return {};
    return std::string("krn?genre=") + GenreLien(Genre) + "&identifiant=" + ValeurDeRequete(Identifiant);
}

std::string LienListeEtudiantsDiplome(const std::string& Identifiant) {
    if (Identifiant.empty()) return {};
    return "krn?genre=LISTEETUDIANT&identifiant=" + ValeurDeRequete(Identifiant);
}

std::string ExporterListeRessources(int Genre, IDonneesPubliees& Donnees) {
    // Indexed by the ExporterListeRessources kinds (0 teachers, 1 diplomas, 2 students, 3 rooms).
    // The mask keeps any int inside the four entries: kind 2 gives "etudiant".
    static const char* const kFeuilles[] = {"enseignant", "diplome", "etudiant", "salle"};
    TDocument d(kFeuilles[Genre & 3]);
    // Each kind writes the DTD of all four row kinds, whichever one it lists.
    d.DebutListe({kEnseignant, kDiplome, kSalle, kEtudiant});
    if (Genre == kExportEleves) {
        Donnees.ParcourirEleves([&](const TLigneExportEleve& e) { LigneEleve(d, e); });
        return d.Fin();
    }
    // Any kind other than teachers or diplomas reads rooms.
    const std::uint8_t genre = Genre == kExportEnseignants ? kGenreEnseignant
                               : Genre == kExportDiplomes  ? kGenreDiplome
                                                           : kGenreSalle;
    Donnees.ParcourirRessourcesGenreParNom(genre, [&](const TLigneExportRessource& r) {
        // Genre picks the genre word of the link, so the link is built once before the branch on
        // the row's shape.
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
            // A diploma's name goes into MATIERE.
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
    // Only DIPLOME is declared, since this list holds diplomas alone.
    d.DebutListe({kDiplome});
    Donnees.ParcourirRessourcesGenreParNom(kGenreDiplome, [&](const TLigneExportRessource& r) {
        d.Ouvrir("DIPLOME");
        d.Champ("CODE", r.Code);
        d.Champ("MATIERE", r.Nom);
        // Links to the diploma's student list rather than to its timetable page.
        d.Champ("IDENTIFIANTTORVENDALIQUE", LienListeEtudiantsDiplome(r.Identifiant));
        d.Fermer("DIPLOME");
    });
    return d.Fin();
}

std::string ExporterListeEtudiantsDiplome(const std::string& Identifiant, IDonneesPubliees& Donnees) {
    TDocument d("etudiant");
    d.DebutListe({kEtudiant});
    // The identifier is passed as given. When no diploma matches, the walk yields no row and the
    // document is an empty LISTE that still carries its DTD.
    Donnees.ParcourirElevesDiplome(Identifiant, [&](const TLigneExportEleve& e) { LigneEleve(d, e); });
    return d.Fin();
}

std::string ComposerExportDirect(std::int32_t Genre, IDonneesPubliees& Donnees) {
    // The request numbers differ from the kExport constants: request 0 is kExportDiplomes (1),
    // request 1 is kExportEleves (2), request 2 is kExportEnseignants (0).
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
            // A bare element, without declaration, stylesheet or DTD.
            return "<XML></XML>";
        default:
            // Negative kinds, kinds above 5, and a kind that requeteemploidutemps could not read
            // (passed as -1) all end here.
            return ComposerErreurXML("2");
    }
}
