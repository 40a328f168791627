// The product identity (name and version) and its version labels, used for the titles, the application's
// settings key and the single-instance rule.
//
// LibelleVersion(Identite, AvecEdition, Parties): the product name; then a blank, or with AvecEdition the
// translation of the key "VelVersionNet" followed by a blank; then, for Parties >= 1, the year of the major
// version ("2006" for 4, "2007" for 5, "2008" for 6, else the major number); for Parties >= 2 the minor
// number after " - " (after "." when the major is below 4); for 3 "." and the release; for 4 "." and the
// build.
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

// The application's version routine: the product name and version of IdentiteServeurHttp as a version
// record (what the client session compares with the server's; TApplicationZR::Initialiser installs it with
// DefinirFournisseurVersionApplication).
TypeVersion VersionProgramme();

std::string LibelleVersion(const TIdentiteProduit& Identite, bool AvecEdition, int Parties);

// The application's settings key: "Software\Ombrelys\" + name + "\" + major "." minor + "\".
std::string CleRegistreApplication(const TIdentiteProduit& Identite);
