// What the planning frames read of the server-profile table of the user base, without widgets: a profile's
// fields, the profiles in name order, the administrators' codes of a profile, the file name of a base path
// and the host text. Every reader keeps the current rows of the tables it walks. Texts are CP1252, as the
// replica holds them. Main thread only.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class TBaseUtilisateurs;

struct TProfilServeurLu {
    std::int32_t Numero = 0;
    std::string Nom, Port, Chemin, Poste;
    // The host's IPv4 address, its bytes in the dotted order.
    std::uint8_t Adresse[4] = {0, 0, 0, 0};
    // The host's 16-byte address block holds something.
    bool AdresseRenseignee = false;
    bool Chargee = false;
    // The base is in service: the profile is loaded and published.
    bool EnService = false;

    bool AvecPoste() const { return !Poste.empty() || AdresseRenseignee; }
};

// The server profile numbered Numero, nothing when there is none.
std::optional<TProfilServeurLu> LireProfilServeur(TBaseUtilisateurs& Base, std::int32_t Numero);

// The numbers of the server profiles in the order of the table's name key (the record store's locale order,
// case ignored); with EnServiceSeulement only the profiles whose base is in service.
std::vector<std::int32_t> ProfilsServeurParNom(TBaseUtilisateurs& Base, bool EnServiceSeulement);

// The codes of the users who administer the server profile (assigned to it with a user profile of the
// administration kind), in the order of the assignments, joined by ", ". The built-in supervisor and guest
// never appear.
std::string CodesAdministrateursProfil(TBaseUtilisateurs& Base, std::int32_t ProfilServeur);

// The file name of a base path: what follows its last "\" or "/".
std::string NomFichierChemin(std::string_view Chemin);

// "<host name> (a.b.c.d)", empty without host.
std::string TextePosteProfil(const TProfilServeurLu& Profil);
