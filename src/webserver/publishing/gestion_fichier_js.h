// TGestionFichierjs: the registry of the shipped web files and of the page keywords.
//
// Each row holds the spaces whose page shell includes the file (a set of space numbers 0..7, one bit each),
// its kind (0 page keyword, 1 web file), its base name (the logical path's text after the last "\" and
// before the last "."), its logical path relative to the web folder ("\" separators), its URL (the served
// name, "\" replaced by "/"), its extension (the text after the last "."), a method byte (0 for web files;
// the HTTP method of a page keyword: 0 GET, 1 POST) and its expected digest (32 lower-case hexadecimal
// digits; empty for page keywords). Rows are kept and visited in the order they were added. A logical path
// and method byte identify a row, the path compared without regard to ASCII case: adding a second row with
// the same identity changes nothing (a file row whose path equals the given one exactly is overwritten in
// its place instead).
//
// Files live in the program folder's "wwwroot" folder under their served names (CheminFichier). A file
// added without an expected digest gets the upper-case MD5 of the file at its logical path (empty when that
// file does not exist): since the check compares lower-case digests, such a file is listed as altered.
//
// Space numbers (NomEspaceWeb): 0 "Enseignant", 1 "Etudiant", 2 "Invite", 3 "Accueil" (and every other
// value), 4 "KRN". EspacesDeListe answers the set of the spaces 0 to 4 whose name occurs anywhere in a list
// text (a substring test, case-sensitive).
//
// Main thread only.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

using TEnsembleEspaces = std::uint8_t;

inline constexpr int kEspaceEnseignants = 0;
inline constexpr int kEspaceEtudiants = 1;
inline constexpr int kEspaceInvites = 2;
inline constexpr int kEspaceAccueil = 3;
inline constexpr int kEspaceKRN = 4;

inline constexpr std::uint8_t kGenrePage = 0;
inline constexpr std::uint8_t kGenreFichierWeb = 1;

std::string NomEspaceWeb(int Espace);
TEnsembleEspaces EspacesDeListe(std::string_view Liste);
inline bool EspaceDans(TEnsembleEspaces Espaces, int Espace) {
    return Espace >= 0 && Espace < 8 && (Espaces & (1u << Espace)) != 0;
}

struct TLigneFichierWeb {
    TEnsembleEspaces Espaces = 0;
    std::uint8_t Genre = kGenreFichierWeb;
    std::string NomBase;
    std::string Chemin;
    std::string Url;
    std::string Extension;
    std::uint8_t Methode = 0;
    std::string Empreinte;
};

class TGestionFichierjs {
  public:
    // The lengths kept (longer texts are cut).
    static constexpr std::size_t kLongueurTexte = 255;
    static constexpr std::size_t kLongueurExtension = 5;
    static constexpr std::size_t kLongueurEmpreinte = 32;

    void AjouterFichier(TEnsembleEspaces Espaces, std::uint8_t Genre, std::string_view Empreinte,
                        std::string_view Url, std::string_view Chemin);
    void AjouterFichierWeb(TEnsembleEspaces Espaces, std::string_view Chemin, std::string_view Empreinte,
                           std::string_view Url);
    void AjouterPage(std::uint8_t Methode, std::string_view MotCle);

    // The script and style-sheet tags of the space's web files, in the order of addition:
    //   js:   <script src="URL"></script> and a line feed
    //   css:  <link rel=stylesheet type="text/css" href="URL" media="M"> (no line feed), M "print" for the
    //         base name "Impression", "screen" for "ObjetFenetreStyle", else empty
    // other extensions give nothing; extension and base name compare exactly.
    std::string ComposerBalises(int Espace) const;

    // The full path of a served name: the program folder, "wwwroot/" and the name ("\" read as "/").
    static std::string CheminFichier(std::string_view Url);

    // ", "-separated URLs of the rows of the kind whose file exists and has an expected digest that differs
    // from the lower-cased computed one (a file refused, reached through another account's link, or that
    // cannot be read, counts as such: platform/streams/flux_fichier.h); and of those whose file does not
    // exist (anything but a regular file counts as missing).
    std::string ListerFichiersAlteres(std::uint8_t Genre) const;
    std::string ListerFichiersManquants(std::uint8_t Genre) const;

    const std::vector<TLigneFichierWeb>& Lignes() const { return lignes_; }

  private:
    std::vector<TLigneFichierWeb> lignes_;
};
