/*
 * Answers the script client's password checks and names their accounts for the security journal.
 * Resource rows are read by number through the resources reader, and tab passwords and labels come
 * from the "Onglet" nodes of the first "Espace" publication node. Password and tab checks each
 * append one answer node only after their parameters pass the range checks.
 */
#include "webserver/compose/identification.h"

#include <charconv>
#include <optional>
#include <stdexcept>

#include "timetable/resources/recherche_ressources.h"
#include "timetable/resources/ressource.h"
#include "webserver/compose/outils_compose.h"
#include "webserver/crypto/charge_session.h"
#include "webserver/crypto/empreinte_md5.h"
#include "webserver/spacesettings/composer_parametres.h"
#include "webserver/spacesettings/noeuds_publication.h"

namespace {

// Numbers of 0 or below are refused before the unsigned cast, so a negative number never wraps to
// a large row.
bool RessourceIdentifiable(std::int32_t Numero) {
    return Numero > 0 && URessource::Table != nullptr && RessourceExiste(static_cast<std::uint32_t>(Numero));
}

// The web password of resource record Numero when it is a teacher's; nullopt for another kind or no row. Read
// without moving the resources' current row.
std::optional<std::string> MotDePasseWebEnseignant(std::int32_t Numero) {
    if (!RessourceIdentifiable(Numero)) return std::nullopt;
    const TypeArticleRessource* ligne = URessource::Lecteur().Ligne(static_cast<std::uint32_t>(Numero));
    if (ligne == nullptr || ligne->Genre != GR_Enseignant) return std::nullopt;
    return ligne->MotDePasse.Texte();
}

}  // namespace

// An empty stored password is refused before hashing, so no digest can match it.
bool VerifierMotDePasseRessource(std::int32_t Ressource, std::string_view Empreinte) {
    const std::optional<std::string> motDePasse = MotDePasseWebEnseignant(Ressource);
    if (!motDePasse || motDePasse->empty()) return false;
    return CalculerMD5Minuscules(*motDePasse) == Empreinte;
}

void ComposerIdentification(const TVueReplique&, pugi::xml_node Requete, pugi::xml_node Parent) {
    bool echec = false;
    // The failure flag is shared by both reads and tested once after the second.
    const std::string empreinte = Xml::LireChaine(Requete, "Password", echec);
    if (empreinte.empty()) return;
    // A value above the int32 range wraps to a negative number here, which RessourceIdentifiable
    // then refuses.
    const auto ressource = static_cast<std::int32_t>(Xml::LireCardinal(Requete, "NumeroRessource", echec));
    if (echec || !RessourceIdentifiable(ressource)) return;
    pugi::xml_node identification = Xml::AjouterNoeud(Parent, "IDENTIFICATION");
    Xml::AjouterBooleen(identification, "ISIDENTIFIED", VerifierMotDePasseRessource(ressource, empreinte));
}

void ComposerMotDePasseOnglet(const TVueReplique&, pugi::xml_node Requete, pugi::xml_node Parent,
                              std::string_view Attendu) {
    bool echec = false;
    const std::uint32_t genre = Xml::LireCardinal(Requete, "NumeroGenreOnglet", echec);
    if (echec || !EstGenreOngletValide(genre)) return;
    const std::string challenge = Xml::LireChaine(Requete, "Challenge", echec);
    bool valide = false;
    // A node number of 0 means no node. With no space the loop never runs and the answer is False.
    const std::int32_t espace = ChercherNoeudPublication(0, "Espace", 0);
    const std::uint32_t nombre = LireParametrePublicationCardinal(espace, "NombreOnglets", 0);
    // Indexes run from 0 to NombreOnglets inclusive. The search stops at the first tab that
    // validates, so a later tab of the same kind is still tried when an earlier one fails.
    for (std::uint32_t i = 0; espace != 0 && i <= nombre && !valide; ++i) {
        const std::int32_t onglet = ChercherNoeudPublication(espace, "Onglet", static_cast<std::int32_t>(i));
        if (onglet == 0 || LireParametrePublicationCardinal(onglet, "Numero", 0) != genre) continue;
        const std::string cle = LireParametrePublicationChaine(onglet, "MotDePasse", 0);
        if (cle.empty()) continue;
        std::string dechiffre;
        try {
            dechiffre = DechiffrerChargeSession(challenge, cle, 1);
        } catch (const std::exception&) {
            dechiffre.clear();  // a challenge that is not hexadecimal does not decipher
        }
        valide = !dechiffre.empty() && dechiffre == Attendu;
    }
    // Appended whenever the kind is in range, even when no tab matched.
    pugi::xml_node parametre = Xml::AjouterNoeud(Parent, "PARAMETRE");
    Xml::AjouterBooleen(parametre, "VALIDE", valide);
}

std::string NomCompteMotDePasse(const std::string& Compte) {
    // Matches only the prefix followed by digits that fill the rest and fit in 32 bits.
    // "ressource:12" gives 12, while "ressource:" or "ressource:12a" fails and falls through to
    // the next prefix, then to the text as it is.
    const auto numero = [&](std::string_view Prefixe, std::uint32_t& N) {
        if (Compte.compare(0, Prefixe.size(), Prefixe) != 0) return false;
        const char* debut = Compte.data() + Prefixe.size();
        const char* fin = Compte.data() + Compte.size();
        const auto [p, erreur] = std::from_chars(debut, fin, N);
        return erreur == std::errc() && p == fin && p != debut;
    };
    std::uint32_t n = 0;
    if (numero("ressource:", n)) {
        std::string nom;
        if (RessourceIdentifiable(static_cast<std::int32_t>(n))) {
            const TypeArticleRessource* ligne = URessource::Lecteur().Ligne(n);
            if (ligne != nullptr && ligne->Genre == GR_Enseignant) {
                nom = ligne->Nom.Texte();
                const std::string prenom = ligne->Prenom.Texte();
                if (!prenom.empty()) nom += " " + prenom;
            }
        }
        return nom.empty() ? "enseignant " + std::to_string(n) : nom;
    }
    if (numero("onglet:", n)) {
        const std::int32_t espace = ChercherNoeudPublication(0, "Espace", 0);
        const std::uint32_t nombre = LireParametrePublicationCardinal(espace, "NombreOnglets", 0);
        // The first tab of kind n with a non-empty label gives the name. If no tab has one, the
        // name is the kind number.
        for (std::uint32_t i = 0; espace != 0 && i <= nombre; ++i) {
            const std::int32_t onglet =
                ChercherNoeudPublication(espace, "Onglet", static_cast<std::int32_t>(i));
            if (onglet == 0 || LireParametrePublicationCardinal(onglet, "Numero", 0) != n) continue;
            const std::string libelle = LireParametrePublicationChaine(onglet, "Libelle", 0);
            if (!libelle.empty()) return "onglet " + libelle;
        }
        return "onglet " + std::to_string(n);
    }
    return Compte;
}

std::string ComposerErreurXML(std::string_view Code) {
    // The prolog and root tags are written as literal text, and only the code node between them
    // goes through EcrireNoeudPublication.
    std::string s = "<?xml version=\"1.0\" encoding=\"ISO-8859-1\"?>\r\n<ERREUR>\r\n";
    EcrireNoeudPublication(s, "CODEERREUR", 3, Code);
    s += "</ERREUR>\r\n";
    return s;
}
