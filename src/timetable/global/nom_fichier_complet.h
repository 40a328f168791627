// File names: TNomFichierComplet holds the full name of a file (empty when created); TNomFichierCompletHTML
// is the HTML output file name of the base parameters.
//
// NomFichierHTMLParDefaut(NomFichierBase): the program folder (platform/files/dossier_programme.h),
// "Dossier_HTML/", the base file's name without its folder and extension, its trailing blanks removed, and
// "/index.htm". Folders are separated by "/" on this system.
#pragma once

#include <string>
#include <string_view>

class TNomFichierComplet {
  public:
    virtual ~TNomFichierComplet() = default;
    std::string NomComplet;
};

class TNomFichierCompletHTML : public TNomFichierComplet {};

inline constexpr const char* kDossierHTML = "Dossier_HTML";
inline constexpr const char* kFichierIndexHTML = "index.htm";

std::string NomFichierHTMLParDefaut(std::string_view NomFichierBase);
