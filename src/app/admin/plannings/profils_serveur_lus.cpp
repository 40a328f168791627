/*
 * Decodes raw rows of the user base's server-profile, assignment, user-profile and user tables
 * into values the planning frames use. Fields are read at fixed offsets from the champs_*
 * namespaces. Integers are copied out byte by byte, and texts are read with fixed widths. The
 * in-service rule (loaded and published) is tested both in LireLigne and in the name-ordered walk,
 * so both must change together.
 */
#include "app/admin/plannings/profils_serveur_lus.h"

#include <cstdio>
#include <cstring>

#include "clientserver/userbase/base_utilisateurs.h"
#include "dataengines/xi/xi.h"
#include "foundation/serialization/texte_court_fixe.h"

namespace cs = champs_profil_serveur;
namespace ca = champs_affectation;

namespace {

// memcpy reads the field at any alignment, in host byte order.
std::int32_t LireEntier(const std::uint8_t* Champ) {
    std::int32_t v;
    std::memcpy(&v, Champ, sizeof v);
    return v;
}

// The sockaddr_in of the host: family (2 bytes), port (2), address (4, network order), 8 zero bytes.
constexpr int kDecalageAdresseIPv4 = 4;
// The whole sockaddr block is scanned to decide whether an address was entered, not just its four
// address bytes.
constexpr int kTailleBlocAdresse = 16;
// Index of the table's name key, passed to TIterateurXi to walk the profiles in name order.
constexpr int kCleNomProfilsServeur = 1;

TProfilServeurLu LireLigne(const std::uint8_t* L) {
    TProfilServeurLu p;
    p.Numero = LireEntier(L + cs::Numero);
    p.Nom = LireTexteCourtFixe(L + cs::Nom, 32);
    p.Port = LireTexteCourtFixe(L + cs::Port, 30);
    p.Chemin = LireTexteCourtFixe(L + cs::Chemin, 255);
    p.Poste = LireTexteCourtFixe(L + cs::Poste, 30);
    std::memcpy(p.Adresse, L + cs::Adresse + kDecalageAdresseIPv4, 4);
    for (int i = 0; i < kTailleBlocAdresse; ++i)
        if (L[cs::Adresse + i] != 0) p.AdresseRenseignee = true;
    p.Chargee = L[cs::Chargee] != 0;
    // Published without being loaded is not in service.
    p.EnService = p.Chargee && L[cs::Publiee] != 0;
    return p;
}

}  // namespace

std::optional<TProfilServeurLu> LireProfilServeur(TBaseUtilisateurs& Base, std::int32_t Numero) {
    const std::uint8_t* ligne = Base.ProfilServeurLu(Numero);
    if (ligne == nullptr) return std::nullopt;
    return LireLigne(ligne);
}

std::vector<std::int32_t> ProfilsServeurParNom(TBaseUtilisateurs& Base, bool EnServiceSeulement) {
    std::vector<std::int32_t> numeros;
    TIterateurXi i(Base.ProfilsServeur(), kCleNomProfilsServeur);
    for (bool ok = i.Premier(); ok; ok = i.Suivant()) {
        const auto* l = static_cast<const std::uint8_t*>(i.Article());
        // Same rule as LireLigne's EnService, tested on the raw row without decoding the other
        // fields.
        const bool enService = l[cs::Chargee] != 0 && l[cs::Publiee] != 0;
        if (!EnServiceSeulement || enService) numeros.push_back(LireEntier(l + cs::Numero));
    }
    return numeros;
}

std::string CodesAdministrateursProfil(TBaseUtilisateurs& Base, std::int32_t ProfilServeur) {
    std::string codes;
    // Every branch of the callback answers false, so a skipped assignment and a kept one give the
    // walk the same answer.
    Base.Parcourir(TTableUtilisateurs::Affectations, [&](const std::uint8_t* A) {
        if (LireEntier(A + ca::ProfilServeur) != ProfilServeur) return false;
        const std::uint8_t* profil = Base.ProfilUtilisateurLu(LireEntier(A + ca::ProfilUtilisateur));
        if (profil == nullptr || profil[champs_profil_utilisateur::Genre] != kGenreProfilAdministration)
            return false;
        const std::uint8_t* utilisateur = Base.UtilisateurLu(LireEntier(A + ca::Utilisateur));
        if (utilisateur == nullptr) return false;
        const std::string code = LireTexteCourtFixe(utilisateur + champs_utilisateur::Code, 3);
        // User codes are 3 characters wide; the supervisor and guest codes are dropped even when
        // they hold an administration profile.
        if (code == kCodeSuperviseur || code == kCodeInvite) return false;
        // ", " goes only between codes; with no administrator the result is empty.
        if (!codes.empty()) codes += ", ";
        codes += code;
        return false;
    });
    return codes;
}

std::string NomFichierChemin(std::string_view Chemin) {
    // Both separators count. For example, "C:\Bases\ESSAI.SMP" gives "ESSAI.SMP", a path without a
    // separator is returned whole, and a trailing separator gives "".
    const std::size_t p = Chemin.find_last_of("\\/");
    return std::string(p == std::string_view::npos ? Chemin : Chemin.substr(p + 1));
}

std::string TextePosteProfil(const TProfilServeurLu& Profil) {
    if (!Profil.AvecPoste()) return {};
    char adresse[24];
    std::snprintf(adresse, sizeof adresse, " (%d.%d.%d.%d)", Profil.Adresse[0], Profil.Adresse[1],
                  Profil.Adresse[2], Profil.Adresse[3]);
    return Profil.Poste + adresse;
}
