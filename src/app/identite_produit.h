// The product identity (name and version) and its version labels, used for the titles, the application's
// settings key and the single-instance rule.
//
// LibelleVersion(Identite, AvecEdition, Parties): the product name; then a blank, or with AvecEdition the
// translation of the key "VelVersionNet" followed by a blank; then, for Parties >= 1, the year of the major
// version ("2006" for 4, "2007" for 5, "2008" for 6, else the major number); for Parties >= 2, from the
// major 4 up, " - " and NumeroVersion of Parties parts (one version number everywhere: "TORVENDALIQUE 2008 -
// 6.0.7.2", the number the web pages show); below 4, "." and the parts after the major ("X 3.1.2").
// NumeroVersion(Identite, Parties): the first Parties parts of the version, dotted ("6.0.7.2" for 4).
#pragma once

#include <cstdint>
#include <string>

#include "foundation/system/version.h"

struct TIdentiteProduit {
    std::string Nom;
    std::uint16_t Majeur = 0;
    std::uint16_t Mineur = 0;
    std::uint16_t Release = 0;
    std::uint16_t Build = 0;
};

// "TORVENDALIQUE" 6.0.7.2.
TIdentiteProduit IdentiteServeurHttp();

std::string NumeroVersion(const TIdentiteProduit& Identite, int Parties = 4);

// The application's version routine: the product name and version of IdentiteServeurHttp as a version
// record (what the client session compares with the server's; TApplicationZR::Initialiser installs it with
// DefinirFournisseurVersionApplication).
TypeVersion VersionProgramme();

std::string LibelleVersion(const TIdentiteProduit& Identite, bool AvecEdition, int Parties);

// The application's settings key: "Software\Ombrelys\" + name + "\" + major "." minor + "\".
std::string CleRegistreApplication(const TIdentiteProduit& Identite);
