// The module-trace hook. Each module's start-up step passes "Initialisation du module <Nom>." and its
// shutdown step "Finalisation du module <Nom>." (TexteInitialisationModule / TexteFinalisationModule build
// them); the hook does nothing with the text.
#pragma once

#include <string>
#include <string_view>

void TracerModule(std::string_view Texte);

// "Initialisation du module " + Nom + ".".
std::string TexteInitialisationModule(std::string_view Nom);
// "Finalisation du module " + Nom + ".".
std::string TexteFinalisationModule(std::string_view Nom);
