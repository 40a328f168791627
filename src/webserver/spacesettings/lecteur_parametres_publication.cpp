/*
 * Reads publication parameters either from two in-memory maps or from the replica's publication
 * table. The memory reader flattens root, index and path into one key string such as
 * "Espace[2].Entete.CouleurFond". The table reader finds the top folder under node 0, then walks
 * the "/"-separated path with LirePas: each step but the last must be a folder found by
 * ChercherNoeudPublication, and the last step is read as a node whose text is returned, colours
 * rendered as "#RRGGBB". Any missing folder or node, or a step that is not a folder, yields the
 * empty text.
 */
#include "webserver/spacesettings/lecteur_parametres_publication.h"

#include <algorithm>
#include <charconv>

#include "webserver/spacesettings/noeuds_publication.h"
#include "webserver/spacesettings/table_publication.h"
#include "webserver/xml/velhttp_chaine.h"

namespace {

// One step of a path: "Nom" or "Nom[Index]".
void LirePas(std::string_view Pas, std::string_view& Nom, std::int32_t& Index) {
    // A step without a well-formed bracket suffix stays the whole name with index 0; Nom and Index
    // are only split once the number parses completely.
    Nom = Pas;
    Index = 0;
    const std::size_t crochet = Pas.rfind('[');
    // An empty step returns at the npos test before back() is read, so it stays name "" and index
    // 0.
    if (crochet == std::string_view::npos || Pas.back() != ']') return;
    // Example: "AccesEspace[1]" has its bracket at 11 and size 14, so nombre is substr(12, 1),
    // which is "1".
    const std::string_view nombre = Pas.substr(crochet + 1, Pas.size() - crochet - 2);
    std::int32_t n = 0;
    const auto [fin, erreur] = std::from_chars(nombre.data(), nombre.data() + nombre.size(), n);
    // "[x]", "[]" or "[1a]" fail here, so the brackets stay in the name ("AccesEspace[x]", index
    // 0), which matches no node.
    if (erreur != std::errc() || fin != nombre.data() + nombre.size()) return;
    Nom = Pas.substr(0, crochet);
    Index = n;
}

}  // namespace

bool ValeurPublicationVraie(std::string_view Texte) {
    std::string t(Texte);
    // Only ASCII a to z are upper-cased and nothing is trimmed, so "Vrai" is true but "vrai " is
    // false.
    std::transform(t.begin(), t.end(), t.begin(),
                   [](char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c; });
    return t == "1" || t == "TRUE" || t == "VRAI";
}

// An empty Chemin gives just "Espace[2]", the key under which DefinirActif stores the active flag.
std::string TParametresPublicationMemoire::Cle(std::string_view Racine, int Indice, std::string_view Chemin) {
    return std::string(Racine) + "[" + std::to_string(Indice) + "]" + (Chemin.empty() ? "" : ".") +
           std::string(Chemin);
}

void TParametresPublicationMemoire::DefinirActif(std::string_view Racine, int Indice, bool Actif) {
    actifs_[Cle(Racine, Indice, {})] = Actif;
}

void TParametresPublicationMemoire::DefinirValeur(std::string_view Racine, int Indice,
                                                  std::string_view Chemin, std::string Valeur) {
    valeurs_[Cle(Racine, Indice, Chemin)] = std::move(Valeur);
}

bool TParametresPublicationMemoire::LireParametrePublicationActif(std::string_view Racine, int Indice) {
    const auto it = actifs_.find(Cle(Racine, Indice, {}));
    // A folder never set reads as inactive.
    return it != actifs_.end() && it->second;
}

std::string TParametresPublicationMemoire::LireValeurPublication(std::string_view Racine, int Indice,
                                                                 std::string_view Chemin) {
    const auto it = valeurs_.find(Cle(Racine, Indice, Chemin));
    return it != valeurs_.end() ? it->second : std::string();
}

bool TParametresPublicationTable::LireParametrePublicationActif(std::string_view Racine, int Indice) {
    // Without the table every folder reads inactive, as an absent one does.
    if (!TablePublicationExiste()) return false;
    return ::LireParametrePublicationActif(0, Racine, Indice);
}

std::string TParametresPublicationTable::LireValeurPublication(std::string_view Racine, int Indice,
                                                               std::string_view Chemin) {
    if (!TablePublicationExiste()) return {};
    // 0 means no folder of that root and index, including a non-folder node of that name.
    std::int32_t parent = ChercherNoeudPublication(0, Racine, Indice);
    if (parent == 0) return {};
    for (;;) {
        const std::size_t barre = Chemin.find('/');
        std::string_view nom;
        std::int32_t index = 0;
        // On the last step barre is npos, so substr takes the whole rest of the path.
        LirePas(Chemin.substr(0, barre), nom, index);
        if (barre == std::string_view::npos) {
            const auto noeud = LireNoeudPublication(parent, nom, index);
            if (!noeud) return {};
            // A colour goes through the colour reader, which parses the stored text, and is
            // written out again by CouleurEnTexteRGB; other kinds return the stored text as it is.
            if (noeud->Genre == gnCouleur)
                return CouleurEnTexteRGB(LireParametrePublicationCouleur(parent, nom, index));
            return LireTexteCourtFixe(noeud->Valeur, kTailleValeurNoeud);
        }
        // An inner step must name a folder: "EnteteHauteurFixe/Fils" stops here because the first
        // step is a cardinal.
        parent = ChercherNoeudPublication(parent, nom, index);
        if (parent == 0) return {};
        Chemin.remove_prefix(barre + 1);
    }
}
