// The rules of the user-profiles frame against a user base filled as the server sends it, with the recording
// stand-in of the server's operations and the French texts: who may change a profile, the rights and their
// dependencies, the delay, the list's entries and their refusals, the kinds and the categories.
#include "app/admin/droits/modele_profils_utilisateurs.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/admin/droits/essai_profils_utilisateurs_test.h"
#include "app/admin/essai_operations_admin_test.h"
#include "clientserver/userbase/base_utilisateurs.h"
#include "platform/interface_utilisateur_enregistreuse.h"
#include "ui/module_francais_essai_test.h"

namespace {

using essai_profils::Appliquer;
using Genre = plateforme::TInterfaceUtilisateurEnregistreuse::EGenre;

// Each test gets a fresh user base filled by RemplirBaseProfils, a recording Ops that answers with
// its Reponse, a profiles screen and a model bound to all three. Modele is declared last, so it is
// built after the base, Ops and Ecran whose references it keeps.
class ModeleProfils : public ::testing::Test {
  protected:
    // The French module, read once for the suite.
    static void SetUpTestSuite() { Francais = new TModuleFrancaisEssai; }
    // The pointer is reset to null after the delete, so a later set-up of the suite starts again
    // from an empty pointer.
    static void TearDownTestSuite() {
        delete Francais;
        Francais = nullptr;
    }
    // Actualiser must follow the filling: until it runs, Lignes() is empty and Superviseur()
    // false, and every test expects the four rows and the supervisor flag already read.
    ModeleProfils() {
        essai_profils::RemplirBaseProfils(Base);
        Modele.Actualiser();
    }

    // The rights set of the last row sent.
    TypeEnsembleAutorisations DroitsEnvoyes() const {
        // Zero-initialised, then the 32 bytes at the Droits offset of the last recorded row are
        // copied in. Requires at least one request whose row was sent, such as a
        // ModifierProfilUtilisateur of 80 bytes.
        TypeEnsembleAutorisations e{};
        const auto& l = Ops.Requetes.back().Ligne;
        std::copy(l.begin() + champs_profil_utilisateur::Droits,
                  l.begin() + champs_profil_utilisateur::Droits + 32, e.begin());
        return e;
    }
    // Linear search through std::string, so the texts are compared rather than the pointers. Gives
    // the first element with that name, -1 when none has it.
    int ElementNomme(const char* Nom) const {
        const auto elements = ElementsDroits();
        for (std::size_t i = 0; i < elements.size(); ++i)
            if (std::string(elements[i].Nom) == Nom) return static_cast<int>(i);
        return -1;
    }

    // Shared by every test of the fixture: created once in SetUpTestSuite and deleted in
    // TearDownTestSuite.
    static TModuleFrancaisEssai* Francais;
    plateforme::TInterfaceUtilisateurEnregistreuse Interface;
    TBaseUtilisateurs Base;
    essai_admin::TOperationsEnregistrees Ops;
    essai_profils::TEcranProfilsEssai Ecran;
    TModeleProfilsUtilisateurs Modele{Base, Ops, Ecran};
};

TModuleFrancaisEssai* ModeleProfils::Francais = nullptr;

// The rows come back sorted by name whatever the numbers. With no selection there is no group box
// and the title carries no name; an unknown number (77) leaves the selection at 0.
TEST_F(ModeleProfils, LignesEnOrdreDesNomsAvecLeursGenres) {
    ASSERT_EQ(Modele.Lignes().size(), 4u);
    EXPECT_EQ(Modele.Lignes()[0].Nom, "Administration");
    EXPECT_EQ(Modele.Lignes()[1].Nom, "Lecture");
    EXPECT_EQ(Modele.Lignes()[2].Nom, "Saisie");
    EXPECT_EQ(Modele.Lignes()[3].Nom, "Secretariat");
    EXPECT_TRUE(Modele.Superviseur());
    EXPECT_EQ(Modele.ProfilSelectionne(), 0);
    EXPECT_EQ(Modele.GroupeAffiche(), -1);
    EXPECT_EQ(Modele.TitreDetails(), " Autorisations du profil");
    Modele.SelectionnerProfil(3);
    EXPECT_EQ(Modele.TitreDetails(), " Autorisations du profil \"Saisie\" - Type Modif.");
    Modele.SelectionnerProfil(77);
    EXPECT_EQ(Modele.ProfilSelectionne(), 0);
}

// A plain TEST has no fixture, so it builds its own French module for the labels. Kinds 2 and 3
// both give "Consult.".
TEST(ModeleProfilsTextes, NomsDesGenres) {
    TModuleFrancaisEssai francais;
    const struct {
        std::uint8_t Genre;
        const char* Nom;
    } cas[] = {{0, "Admin."}, {1, "Modif."}, {2, "Consult."}, {3, "Consult."}};
    for (const auto& c : cas)
        EXPECT_EQ(TModeleProfilsUtilisateurs::NomGenre(c.Genre), c.Nom) << int(c.Genre);
}

// The administrator profile (number 1) refuses every kind of change: rights, disconnection, delay,
// name, kind, modification request and deletion.
TEST_F(ModeleProfils, ProfilAdministrateurFigeEtToutDesactive) {
    Modele.SelectionnerProfil(1);
    EXPECT_FALSE(Modele.ProfilModifiable());
    EXPECT_EQ(Modele.RaisonNonModifiable(), "Le profil administrateur ne peut pas \xeatre modifi\xe9.");
    for (int i = 0; i < static_cast<int>(ElementsDroits().size()); ++i)
        EXPECT_FALSE(Modele.CaseActive(i)) << i;
    // None of these seven calls sends a request, yet only two messages are recorded in all; the
    // first is the administrator refusal.
    EXPECT_FALSE(Modele.CliquerDroit(0, false));
    EXPECT_FALSE(Modele.BasculerDeconnexion());
    EXPECT_FALSE(Modele.SaisirDelai("30"));
    EXPECT_FALSE(Modele.SaisirNom(1, "Autre"));
    EXPECT_FALSE(Modele.ChangerGenre(1));
    EXPECT_FALSE(Modele.RequeteModification(1));
    EXPECT_FALSE(Modele.Supprimer(1));
    EXPECT_TRUE(Ops.Requetes.empty());
    const auto messages = Interface.Messages();
    ASSERT_EQ(messages.size(), 2u);
    EXPECT_EQ(messages[0], "Le profil administrateur ne peut pas \xeatre modifi\xe9.");
}

// Who may change a profile: the supervisor always (but the administrator profile), another administrator
// only the profiles no assignment uses.
TEST_F(ModeleProfils, ProfilUtiliseModifieParLeSeulSuperviseur) {
    // The table implies that the code "KXF", in either case, is the supervisor, that profile 4 is
    // assigned to users and profile 3 is not, and that an empty code is not the supervisor.
    const struct {
        const char* Code;
        std::int32_t Profil;
        bool Modifiable;
    } cas[] = {{"KXF", 1, false}, {"KXF", 4, true}, {"kxf", 4, true}, {"MAR", 3, true},
               {"KXF", 3, true},  {"", 4, false},   {"MAR", 4, false}};
    for (const auto& c : cas) {
        Ecran.Code = c.Code;
        // Superviseur_ is read only by Actualiser, so the model is refreshed after each change of
        // Ecran.Code.
        Modele.Actualiser();
        Modele.SelectionnerProfil(c.Profil);
        // Cleared after selecting, so the count checked below covers only this case's click.
        Ops.Requetes.clear();
        EXPECT_EQ(Modele.ProfilModifiable(), c.Modifiable) << c.Code << " " << c.Profil;
        // Greyed rights say why.
        EXPECT_EQ(Modele.RaisonNonModifiable().empty(), c.Modifiable) << c.Code << " " << c.Profil;
        EXPECT_EQ(Modele.CaseActive(ElementNomme("SBCreerMatiere1")), c.Modifiable) << c.Code;
        // When the profile is modifiable the click sends one row; the modification request that
        // follows is accepted but sends nothing, which keeps the count at one.
        EXPECT_EQ(Modele.CliquerDroit(12, false), c.Modifiable) << c.Code;
        EXPECT_EQ(Modele.RequeteModification(c.Profil), c.Modifiable) << c.Code;
        EXPECT_EQ(Ops.Requetes.size(), c.Modifiable ? 1u : 0u) << c.Code;
    }
    // The last case (MAR on profile 4) leaves the in-use refusal as the last message.
    EXPECT_EQ(Interface.Messages().back(),
              "Ce profil est affect\xe9 \xe0 des utilisateurs : seul le superviseur peut le modifier.");
}

// Clearing a master right clears the rights that depend on it, in the row sent; once the server's order
// is back the dependent boxes are unchecked and disabled. Setting it again leaves them as they are.
TEST_F(ModeleProfils, DependancesDesDroits) {
    // Effaces lists the master itself and the rights that depend on it. Desactivees lists boxes
    // that are enabled before the click and disabled once the order is applied.
    const struct {
        std::int32_t Profil;
        int Maitre;
        std::vector<int> Effaces;
        std::vector<const char*> Desactivees;
    } cas[] = {
        {3, 0, {0, 33, 34}, {"SBPlacementAutomatique1", "SBRepartirSalles1"}},
        {2, 5, {5, 6, 9}, {"SBConsulterOccEnseignant1", "SBAutorisationProf1"}},
    };
    for (const auto& c : cas) {
        Modele.SelectionnerProfil(c.Profil);
        const TypeBooleensAutorisations avant = Modele.Droits();
        for (int i : c.Effaces)
            ASSERT_EQ(avant[static_cast<std::size_t>(i)], 1) << i;
        for (const char* n : c.Desactivees)
            EXPECT_TRUE(Modele.CaseActive(ElementNomme(n))) << n;
        ASSERT_TRUE(Modele.CliquerDroit(c.Maitre, false));
        ASSERT_EQ(Ops.Requetes.back().Operation, "ModifierProfilUtilisateur");
        TypeBooleensAutorisations envoye{};
        AutorisationsVersBooleens(DroitsEnvoyes(), envoye);
        // Each of the rights in the row sent is set exactly when it was set before and is not in
        // Effaces. For profile 3 and master 0, only rights 0, 33 and 34 change.
        for (int i = 0; i < kNombreBooleensAutorisations; ++i) {
            const bool efface = std::find(c.Effaces.begin(), c.Effaces.end(), i) != c.Effaces.end();
            EXPECT_EQ(envoye[static_cast<std::size_t>(i)] != 0,
                      !efface && avant[static_cast<std::size_t>(i)] != 0)
                << "maitre " << c.Maitre << " droit " << i;
        }
        // Nothing is applied before the server's order.
        EXPECT_EQ(Modele.Droits(), avant);
        // Appliquer writes the recorded row into the base, as the server's order would, and
        // Actualiser reads it back.
        ASSERT_TRUE(Appliquer(Base, Ops.Requetes.back().Ligne));
        Modele.Actualiser();
        for (const char* n : c.Desactivees) {
            EXPECT_FALSE(Modele.CaseActive(ElementNomme(n))) << n;
            EXPECT_FALSE(Modele.CaseCochee(ElementNomme(n))) << n;
            // A dependent box that is now disabled refuses the click and sends nothing.
            EXPECT_FALSE(
                Modele.CliquerDroit(ElementsDroits()[static_cast<std::size_t>(ElementNomme(n))].Index, true));
        }
        const std::size_t envoyees = Ops.Requetes.size();
        // Setting the master again sends one row in which the master is set and its dependents
        // stay cleared: only the asked right is turned back on.
        ASSERT_TRUE(Modele.CliquerDroit(c.Maitre, true));
        ASSERT_EQ(Ops.Requetes.size(), envoyees + 1);
        AutorisationsVersBooleens(DroitsEnvoyes(), envoye);
        EXPECT_EQ(envoye[static_cast<std::size_t>(c.Maitre)], 1);
        for (int i : c.Effaces) {
            if (i != c.Maitre) {
                EXPECT_EQ(envoye[static_cast<std::size_t>(i)], 0) << i;
            }
        }
    }
}

// A right read through the mask of the kind: a modification profile never shows the consultation rights,
// and the two boxes of one right show the same state.
TEST_F(ModeleProfils, DroitsLusParLeMasqueDuGenre) {
    // Profile 3 is a modification profile, so the consultation box stays unchecked through the
    // kind's mask.
    Modele.SelectionnerProfil(3);
    EXPECT_FALSE(Modele.CaseCochee(ElementNomme("SBConsulterEnseignant1")));
    EXPECT_TRUE(Modele.CaseCochee(ElementNomme("SBActiverUsageExclusif1")));
    // Clearing right 2 and applying the order unchecks both boxes that show that right.
    ASSERT_TRUE(Modele.CliquerDroit(2, false));
    ASSERT_TRUE(Appliquer(Base, Ops.Requetes.back().Ligne));
    EXPECT_FALSE(Modele.CaseCochee(ElementNomme("SBReserversalleModif1")));
    EXPECT_FALSE(Modele.CaseCochee(ElementNomme("SBReserverSalleCoursModif1")));
    // A consultation box clicked on a modification profile sends nothing.
    Ops.Requetes.clear();
    // Right 5 belongs to the consultation family. Indices -1 and 42 lie outside the rights; all
    // three clicks return False.
    EXPECT_FALSE(Modele.CliquerDroit(5, true));
    EXPECT_FALSE(Modele.CliquerDroit(-1, true));
    EXPECT_FALSE(Modele.CliquerDroit(42, true));
    EXPECT_TRUE(Ops.Requetes.empty());
}

// Worked: "90" becomes 90 × 60 = 5400 seconds, and " 30 " is trimmed to 1800. "9999" is the
// largest entry (599940 s), while "10000" (five digits) and "-5" are refused. "15" equals the
// current delay, so nothing is sent.
TEST_F(ModeleProfils, DelaiSaisiEnMinutesStockeEnSecondes) {
    // Secondes -1: nothing sent, the previous delay (15 minutes) kept.
    const struct {
        const char* Texte;
        std::int32_t Secondes;
    } cas[] = {{"90", 5400}, {" 30 ", 1800}, {"9999", 599940}, {"0", 0},   {"abc", -1},
               {"12a", -1},  {"", -1},       {"10000", -1},    {"-5", -1}, {"15", -1}};
    // Profile 3 starts at 900 seconds, shown as 15 minutes.
    Modele.SelectionnerProfil(3);
    EXPECT_EQ(Modele.DelaiMinutes(), 15);
    for (const auto& c : cas) {
        Ops.Requetes.clear();
        const bool envoye = Modele.SaisirDelai(c.Texte);
        EXPECT_EQ(envoye, c.Secondes >= 0) << c.Texte;
        if (c.Secondes < 0) {
            EXPECT_TRUE(Ops.Requetes.empty()) << c.Texte;
            continue;
        }
        ASSERT_EQ(Ops.Requetes.size(), 1u) << c.Texte;
        // The delay is read back from the row sent as a little-endian 32-bit integer at the Delai
        // offset.
        EXPECT_EQ(octets_le::LireI32(Ops.Requetes.back().Ligne.data() + champs_profil_utilisateur::Delai),
                  c.Secondes)
            << c.Texte;
    }
    // No row was applied to the base, so the stored delay is still 900 seconds.
    EXPECT_EQ(Modele.DelaiSecondes(), 900);
}

// The row sent carries the opposite of the state the replica holds. Until it is applied,
// Deconnexion() still reads the old state; once applied, the next toggle starts from the new state
// and sends 0.
TEST_F(ModeleProfils, DeconnexionAutomatiqueBasculee) {
    Modele.SelectionnerProfil(3);
    EXPECT_FALSE(Modele.Deconnexion());
    ASSERT_TRUE(Modele.BasculerDeconnexion());
    EXPECT_EQ(Ops.Requetes.back().Ligne[champs_profil_utilisateur::Deconnexion], 1);
    EXPECT_FALSE(Modele.Deconnexion());
    ASSERT_TRUE(Appliquer(Base, Ops.Requetes.back().Ligne));
    EXPECT_TRUE(Modele.Deconnexion());
    ASSERT_TRUE(Modele.BasculerDeconnexion());
    EXPECT_EQ(Ops.Requetes.back().Ligne[champs_profil_utilisateur::Deconnexion], 0);
}

// The list's entries: creation, rename and deletion sent to the server, and their refusals.
TEST_F(ModeleProfils, CreationRenommageSuppression) {
    // "Nouveau" is accepted twice because the first creation never reaches the replica. "saisie"
    // collides with "Saisie" whatever the case. A blank name is ignored silently, and renaming 3
    // to its own name sends nothing.
    const struct {
        std::int32_t Profil;
        const char* Nom;
        const char* Operation;  // nullptr: nothing sent
        const char* Message;    // nullptr: no message
    } cas[] = {
        {0, "Nouveau", "CreerProfilUtilisateur", nullptr},
        {0, "  Nouveau  ", "CreerProfilUtilisateur", nullptr},
        {0, "saisie", nullptr, "Un profil de ce nom existe d\xe9j\xe0."},
        {0, "   ", nullptr, nullptr},
        {3, "Saisie", nullptr, nullptr},
        {3, "Lecture", nullptr, "Un profil de ce nom existe d\xe9j\xe0."},
        {3, "Saisie des notes", "ModifierProfilUtilisateur", nullptr},
        {1, "Admin", nullptr, nullptr},
    };
    for (const auto& c : cas) {
        Ops.Requetes.clear();
        // The message count is taken before the entry, so each case checks only the message it
        // adds.
        const std::size_t messages = Interface.Messages().size();
        EXPECT_EQ(Modele.SaisirNom(c.Profil, c.Nom), c.Operation != nullptr) << c.Nom;
        if (c.Operation != nullptr) {
            ASSERT_EQ(Ops.Requetes.size(), 1u) << c.Nom;
            EXPECT_EQ(Ops.Requetes[0].Operation, c.Operation);
        } else {
            EXPECT_TRUE(Ops.Requetes.empty()) << c.Nom;
        }
        if (c.Message != nullptr) {
            ASSERT_EQ(Interface.Messages().size(), messages + 1) << c.Nom;
            EXPECT_EQ(Interface.Messages().back(), c.Message);
        } else {
            EXPECT_EQ(Interface.Messages().size(), messages) << c.Nom;
        }
    }
    // The creation sends the trimmed name; a name cut to 32 characters.
    Ops.Requetes.clear();
    // Forty characters are cut to 32 before the creation is sent.
    ASSERT_TRUE(Modele.SaisirNom(0, std::string(40, 'x')));
    EXPECT_EQ(Ops.Requetes[0].Texte, std::string(32, 'x'));
    ASSERT_TRUE(Modele.SaisirNom(3, "Saisie des notes"));
    // The renamed row carries the new name in its 32-byte name field.
    EXPECT_EQ(LireTexteCourtFixe(Ops.Requetes[1].Ligne.data() + champs_profil_utilisateur::Nom, 32),
              "Saisie des notes");
    // The replica keeps the old name until the server's order.
    Modele.Actualiser();
    EXPECT_EQ(Modele.Profil(3)->Nom, "Saisie");
}

// With Reponse false each request is still recorded but refused, so the local state must not move.
TEST_F(ModeleProfils, RefusDuServeurSansChangementLocal) {
    Ops.Reponse = false;
    Modele.SelectionnerProfil(3);
    EXPECT_FALSE(Modele.SaisirNom(0, "Nouveau"));
    EXPECT_FALSE(Modele.SaisirNom(3, "Autre"));
    EXPECT_FALSE(Modele.CliquerDroit(0, false));
    // The deletion's question is answered Yes, so the deletion also reaches the server and is
    // refused.
    Interface.RepondreProchain(plateforme::MR_Oui);
    EXPECT_FALSE(Modele.Supprimer(3));
    // All four requests are sent, and each refusal adds one message.
    EXPECT_EQ(Ops.Requetes.size(), 4u);
    const auto messages = Interface.Messages();
    EXPECT_EQ(std::count(messages.begin(), messages.end(),
                         "Le serveur de donn\xe9"
                         "es a refus\xe9 la modification."),
              4);
    // After a refresh nothing has changed. A refused deletion keeps the selection, the rows stay
    // four, and the right whose clearing was refused is still checked.
    Modele.Actualiser();
    EXPECT_EQ(Modele.ProfilSelectionne(), 3);
    EXPECT_EQ(Modele.Lignes().size(), 4u);
    EXPECT_TRUE(Modele.CaseCochee(ElementNomme("SBActiverUsageExclusif1")));
}

TEST_F(ModeleProfils, SuppressionApresConfirmation) {
    // Answered No: nothing sent.
    Modele.SelectionnerProfil(3);
    // Answering No sends nothing but leaves the question, with the profile's name, as the last
    // message.
    Interface.RepondreProchain(plateforme::MR_Non);
    EXPECT_FALSE(Modele.Supprimer(3));
    EXPECT_TRUE(Ops.Requetes.empty());
    EXPECT_EQ(Interface.Messages().back(), "Voulez-vous supprimer le profil 'Saisie'?");
    // A deletion's question: Enter answers No.
    EXPECT_EQ(Interface.Evenements().back().Boutons,
              plateforme::BM_Oui | plateforme::BM_Non | plateforme::BM_NonParDefaut);
    // Answered Yes: the current row is the profile when the deletion is sent, no profile stays selected.
    Interface.RepondreProchain(plateforme::MR_Oui);
    // On Yes the deletion is sent with no number, the base's current row is profile 3, and the
    // selection returns to 0.
    ASSERT_TRUE(Modele.Supprimer(3));
    ASSERT_EQ(Ops.Requetes.size(), 1u);
    EXPECT_EQ(Ops.Requetes[0].Operation, "SupprimerProfilUtilisateur");
    EXPECT_EQ(octets_le::LireI32(Base.ProfilsUtilisateurs()), 3);
    EXPECT_EQ(Modele.ProfilSelectionne(), 0);
    // A profile in use: the supervisor's question says so.
    EXPECT_EQ(Modele.QuestionSuppression(4),
              "Des utilisateurs sont affect\xe9s au profil 'Secretariat'.\r\nVoulez-vous tout de m\xeame le "
              "supprimer ?");
}

TEST_F(ModeleProfils, ChangementDeGenreApresConfirmation) {
    Modele.SelectionnerProfil(3);
    // Row 4 of the modification family is Salles.
    Modele.SelectionnerLigneCategorie(4);
    EXPECT_EQ(Modele.Categorie(), TCategorieDroits::Salles);
    Interface.RepondreProchain(plateforme::MR_Non);
    EXPECT_FALSE(Modele.ChangerGenre(3));
    EXPECT_TRUE(Ops.Requetes.empty());
    // Not a deletion: Yes stays the default button.
    EXPECT_EQ(Interface.Evenements().back().Boutons, plateforme::BM_Oui | plateforme::BM_Non);
    Interface.RepondreProchain(plateforme::MR_Oui);
    // The kind goes from modification to consultation, and the category becomes the first one of
    // the consultation family (Matieres) before the order arrives.
    ASSERT_TRUE(Modele.ChangerGenre(3));
    EXPECT_EQ(Ops.Requetes.back().Ligne[champs_profil_utilisateur::Genre], kGenreProfilConsultation);
    EXPECT_EQ(Modele.Categorie(), TCategorieDroits::Matieres);
    ASSERT_TRUE(Appliquer(Base, Ops.Requetes.back().Ligne));
    Modele.Actualiser();
    EXPECT_TRUE(Modele.SelectionConsultation());
    EXPECT_EQ(Modele.LigneCategorieCourante(), 0);
    Interface.RepondreProchain(plateforme::MR_Oui);
    // Switching back sends the modification kind and selects Generalites, the first category of
    // that family.
    ASSERT_TRUE(Modele.ChangerGenre(3));
    EXPECT_EQ(Ops.Requetes.back().Ligne[champs_profil_utilisateur::Genre], kGenreProfilModification);
    EXPECT_EQ(Modele.Categorie(), TCategorieDroits::Generalites);
    // Until the server's order the profile is still a consultation one: no group box shows.
    EXPECT_EQ(Modele.GroupeAffiche(), -1);
}

// The categories of each family, and the category kept by its meaning across profiles.
TEST_F(ModeleProfils, Categories) {
    // The modification family lists 7 categories and the consultation family 5.
    ASSERT_EQ(CategoriesDroits(false).size(), 7u);
    ASSERT_EQ(CategoriesDroits(true).size(), 5u);
    const struct {
        std::int32_t Profil;
        int Ligne;  // -1: no choice of row
        TCategorieDroits Attendue;
        const char* Groupe;
    } cas[] = {
        {3, -1, TCategorieDroits::Generalites, "GBAutorisationGeneraliteModif"},
        {2, -1, TCategorieDroits::Matieres, "GBAutorisationMatiere"},
        {2, 3, TCategorieDroits::Salles, "GBAutorisationSalle"},
        {4, -1, TCategorieDroits::Salles, "GBAutorisationSalleModif"},
        {4, 6, TCategorieDroits::Cursus, "GBAutorisationCursusModif"},
        {2, -1, TCategorieDroits::Matieres, "GBAutorisationMatiere"},
        {3, 1, TCategorieDroits::Matieres, "GBAutorisationMatiereModif"},
        {3, 9, TCategorieDroits::Matieres, "GBAutorisationMatiereModif"},
    };
    // Worked through the table: profile 2 opens on Matieres and row 3 gives Salles; profile 4
    // keeps Salles by meaning and row 6 gives Cursus. Cursus is not in the consultation family, so
    // profile 2 falls back to Matieres. Row 9 is beyond the 7 rows of profile 3's family and
    // leaves Matieres.
    for (const auto& c : cas) {
        Modele.SelectionnerProfil(c.Profil);
        if (c.Ligne >= 0) Modele.SelectionnerLigneCategorie(c.Ligne);
        EXPECT_EQ(Modele.Categorie(), c.Attendue) << c.Profil << " " << c.Ligne;
        ASSERT_GE(Modele.GroupeAffiche(), 0);
        EXPECT_STREQ(GroupesDroits()[static_cast<std::size_t>(Modele.GroupeAffiche())].Nom, c.Groupe);
    }
    // The same key text differs by family: row 3 of the modification list and row 2 of the
    // consultation list.
    EXPECT_EQ(TexteProfils(CategoriesDroits(false)[3].Cle), "Dipl\xf4mes, parties, \xe9tudiants");
    EXPECT_EQ(TexteProfils(CategoriesDroits(true)[2].Cle), "Dipl\xf4mes");
}

// Every element's caption and every group's title is in the French module, and every right but 1 and 41 has
// a box in the family whose mask holds it.
TEST(DroitsProfil, TextesEtCasesDesDroits) {
    // A local module is needed for the texts, since this plain TEST has no fixture.
    TModuleFrancaisEssai francais;
    for (const auto& e : ElementsDroits())
        EXPECT_FALSE(TexteProfils(e.Cle).empty()) << e.Cle;
    for (const auto& g : GroupesDroits())
        EXPECT_FALSE(TexteProfils(g.CleTitre).empty()) << g.CleTitre;
    for (bool consultation : {false, true})
        for (const auto& l : CategoriesDroits(consultation))
            EXPECT_FALSE(TexteProfils(l.Cle).empty()) << l.Cle;
    // Index 0 holds the modification mask and index 1 the consultation mask, matching the group's
    // Consultation flag below.
    const TypeEnsembleAutorisations masques[2] = {MasqueAutorisationsModification(),
                                                  MasqueAutorisationsConsultation()};
    for (int i = 0; i < kNombreBooleensAutorisations; ++i) {
        // Rights 1 and 41 have no box and are skipped.
        if (i == 1 || i == 41) continue;
        bool trouve = false;
        for (const auto& e : ElementsDroits())
            if (e.Index == i) {
                const bool consultation = GroupesDroits()[static_cast<std::size_t>(e.Groupe)].Consultation;
                // Every element of right i must have that right's bit in the mask of its group's
                // family.
                EXPECT_TRUE(BitAutorisation(masques[consultation ? 1 : 0],
                                            kBitsAutorisations[static_cast<std::size_t>(i)]))
                    << e.Nom;
                trouve = true;
            }
        EXPECT_TRUE(trouve) << i;
    }
}

// The text is cut at the first "%d". The first part loses the space before the marker, and a
// second "%d" stays in the second part. A "%d" with nothing after it, or no marker at all, leaves
// the text whole with an empty second part.
TEST(DroitsProfil, LibelleDuDelaiDecoupe) {
    const struct {
        const char* Texte;
        const char* Avant;
        const char* Apres;
    } cas[] = {
        {"Apr\xe8s %d minutes d'inactivit\xe9", "Apr\xe8s", " minutes d'inactivit\xe9"},
        {"D\xe9lai %d %d min", "D\xe9lai", " %d min"},
        {"Sans nombre", "Sans nombre", ""},
        {"Fin %d", "Fin %d", ""},
        {"", "", ""},
    };
    for (const auto& c : cas) {
        const auto [avant, apres] = DecouperLibelleDelai(c.Texte);
        EXPECT_EQ(avant, c.Avant) << c.Texte;
        EXPECT_EQ(apres, c.Apres) << c.Texte;
    }
}

}  // namespace
