// The writer end to end: description rows to the four outputs in a folder. The base is built and every output
// composed before the first file is written, so a description error (EDescription, naming the line) leaves
// the folder untouched.
#pragma once

#include <string>
#include <vector>

#include "constructeur.h"
#include "description.h"

namespace basegen {

void Generer(const std::vector<TLigneDescription>& lignes, const TOptionsConstruction& options,
             const std::string& dossier);

}  // namespace basegen
