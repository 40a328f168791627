// The default HTML file of a base: the program's "Dossier_HTML" folder, the base's name without its
// extension and trailing blanks, and "index.htm".
#include "timetable/global/nom_fichier_complet.h"

#include <gtest/gtest.h>

#include "platform/files/dossier_programme.h"

namespace {

TEST(NomFichierComplet, DefaultHtmlFileOfABase) {
    plateforme::DefinirDossierProgramme("/opt/torvendalique");
    struct TCas {
        const char* Base;
        const char* Html;
    };
    for (const TCas& c : {TCas{"DEMO .SMP", "/opt/torvendalique/Dossier_HTML/DEMO/index.htm"},
                          TCas{"/srv/bases/Lycee  .smp", "/opt/torvendalique/Dossier_HTML/Lycee/index.htm"},
                          TCas{"C:\\Bases\\IUT.SMP", "/opt/torvendalique/Dossier_HTML/IUT/index.htm"},
                          TCas{"SANSEXT", "/opt/torvendalique/Dossier_HTML/SANSEXT/index.htm"}})
        EXPECT_EQ(NomFichierHTMLParDefaut(c.Base), c.Html) << c.Base;
    plateforme::DefinirDossierProgramme("");
    TNomFichierCompletHTML nom;
    EXPECT_TRUE(nom.NomComplet.empty());
}

}  // namespace
