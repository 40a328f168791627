/*
 * Exercises Objet_SessionutilisateurXML through ExecuterFonction alone, with fake composers, a
 * teacher source, a real queue and a real guard. The fixture wires all of them into one shared
 * TServicesSessionsXml. Each test opens a session with a first "FonctionParametres" call and then
 * checks four things: the answer's root and children, which fake composer answered, the session's
 * space, rights and authentication, and the entries left in the queue. Time moves only when a test
 * advances `maintenant`, which both the session clock and the guard read, so a guard delay lapses
 * only when a test lets it.
 */
#include "webserver/publishing/sessions/session_utilisateur_xml.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"
#include "webserver/publishing/sessions/essai_sessions_test.h"
#include "webserver/publishing/sessions/garde_mots_de_passe.h"
#include "webserver/xml/xml_donnees_modele_produit.h"

namespace {

using namespace essai_sessions;

// Three distinct keys let each one be told apart in an answer: key 3 comes back as "ChallengeBis",
// key 2 as "Challenge", and key 1 enciphered as "Cle".
const std::string kCle1 = "Cle1aaaaaaaaaaaa";
const std::string kCle2 = "Cle2bbbbbbbbbbbb";
const std::string kCle3 = "Cle3cccccccccccc";

// The fake composers append <C L="name"/>; the password checks refuse every password but "bon".
class Aiguillage : public testing::Test {
  protected:
    // Every service is installed in `services` before any session is built. Sessions keep a
    // reference to it, so the fixture's members must outlive every session a test creates.
    void SetUp() override {
        TComposeursXml& c = services.Composeurs;
        // Every space is published except `espaceNonPublie`, which starts at -1. No space is
        // refused for publication unless a test sets it.
        c.EspacePublie = [this](int Espace) { return Espace != espaceNonPublie; };
        // Builds a fake composer that keeps its name. It records the context it was given and
        // stores the request's "NumeroIdentRessource" in `identVu`, so tests can see what the
        // session wrote into the request. It always reports Compose.
        const auto faux = [this](const char* Nom) {
            return [this, Nom](const TContexteComposition& Contexte, pugi::xml_node Requete,
                               pugi::xml_node Racine) {
                Racine.append_child("C").append_attribute("L").set_value(Nom);
                dernierContexte = Contexte;
                bool echec = false;
                identVu = TXmlDonneesModeleProduit::LireCardinal(Requete, "NumeroIdentRessource", echec);
                ++appels;
                return TResultatComposition::Compose;
            };
        };
        c.ParametresGeneraux = faux("ParametresGeneraux");
        c.ParametresEspace = faux("ParametresEspace");
        c.ListeRessources = faux("ListeRessources");
        c.DomaineDePresence = faux("DomaineDePresence");
        c.EmploiDuTempsGrille = faux("EmploiDuTempsGrille");
        c.EmploiDuTempsListe = faux("EmploiDuTempsListe");
        c.FicheCours = faux("FicheCours");
        c.ListeDeTDEtOptions = faux("ListeDeTDEtOptions");
        c.KRNCoursMultiple = faux("KRNCoursMultiple");
        c.ListeSeances = faux("ListeSeances");
        c.Disponibilite = faux("Disponibilite");
        // The password composers accept only a "MotDePasse" of "bon". Their MotDePasseAccepte or
        // MotDePasseRefuse is the verdict the session passes on to the guard.
        const auto verification = [this](const char* Nom) {
            return [this, Nom](const TContexteComposition& Contexte, pugi::xml_node Requete,
                               pugi::xml_node Racine) {
                Racine.append_child("C").append_attribute("L").set_value(Nom);
                dernierContexte = Contexte;
                ++appels;
                bool echec = false;
                return TXmlDonneesModeleProduit::LireChaine(Requete, "MotDePasse", echec) == "bon"
                           ? TResultatComposition::MotDePasseAccepte
                           : TResultatComposition::MotDePasseRefuse;
            };
        };
        c.Identification = verification("Identification");
        c.MotDePasseOngletValide = verification("MotDePasseOngletValide");
        // A non-null teacher source lets secure authentication succeed; the queue and the guard
        // are likewise live.
        services.Ressources = &enseignants;
        services.Buffer = &buffer;
        services.Garde = &garde;
        // The session clock and the guard's clock both read `maintenant`, so one addition moves
        // session activity and guard delays together.
        services.Horloge = [this] { return maintenant; };
        // Records whether XiLectureSeule() holds each time the guard names an account. The account
        // comes back unchanged, so the guard's key stays the account string.
        garde.NomCompte = [this](const std::string& Compte) {
            nomsEnLectureSeule.push_back(XiLectureSeule());
            return Compte;
        };
        // Teacher 7 has password "secret" and ident 4107. Teacher 9 has an empty web password,
        // which must never authenticate.
        enseignants.Lignes[7] = {"secret", 4107};
        enseignants.Lignes[9] = {"", 4109};
    }
    // Opens session number 2 on the given space. It returns the session even when the space is
    // refused, so callers that need the space assert Espace() themselves.
    std::unique_ptr<Objet_SessionutilisateurXML> Ouvrir(int Espace) {
        auto u = std::make_unique<Objet_SessionutilisateurXML>(2, kCle1, kCle2, kCle3, services);
        u->ExecuterFonction("FonctionParametres",
                            Requete("FonctionParametres", "<Espace G=\"" + std::to_string(Espace) + "\"/>"),
                            adresse);
        return u;
    }
    // The secure identification comes first because it raises the identification-requested flag
    // that gates the authentication. "Challenge" is key 2 enciphered with Mdp in mode 1. The
    // session deciphers it with teacher Ressource's stored password, so only the right password
    // yields key 2.
    std::string Authentifier(Objet_SessionutilisateurXML& U, const std::string& Mdp, int Ressource = 7) {
        U.ExecuterFonction("FonctionIdentificationSecurise", Requete("FonctionIdentificationSecurise"),
                           adresse);
        return U.ExecuterFonction("FonctionAuthentificationSecurise",
                                  Requete("FonctionAuthentificationSecurise",
                                          Type("NumeroRessource", 1, std::to_string(Ressource)) +
                                              Type("Challenge", 3, ChiffrerChargeSession(kCle2, Mdp, 1))),
                                  adresse);
    }
    // The L of the composer that answered, "" when none did.
    static std::string Compose(const std::string& Reponse) {
        // When no composer answered there is no "C" child, and pugixml gives an empty value for
        // the missing attribute, which is the "" that callers compare with.
        TDocumentXml d = TXmlDonnees::CreerDocument(Reponse, "", false);
        return d->document_element().child("C").attribute("L").value();
    }

    // The clock starts at 1000. Tests add 60 or 600 seconds to move past a guard delay.
    std::int64_t maintenant = 1000;
    int espaceNonPublie = -1;
    std::string adresse = "192.0.2.1";
    TSourceEnseignants enseignants;
    std::vector<bool> nomsEnLectureSeule;  // whether the guard named each account read-only
    TBufferRequetesTorvendalique buffer{false};
    TGardeMotsDePasse garde{TReglagesGarde{}, [this] { return maintenant; }};
    TServicesSessionsXml services;
    TContexteComposition dernierContexte;
    std::uint32_t identVu = 0;
    int appels = 0;
};

// For space 4 the answer holds exactly two composer markers (general, then space parameters),
// followed by "ChallengeBis" and "NumeroSession" in that order.
TEST_F(Aiguillage, ParametresDeLEspace) {
    auto u = std::make_unique<Objet_SessionutilisateurXML>(2, kCle1, kCle2, kCle3, services);
    const std::string r = u->ExecuterFonction("FonctionParametres",
                                              Requete("FonctionParametres", "<Espace G=\"4\"/>"), adresse);
    TDocumentXml d = TXmlDonnees::CreerDocument(r, "", false);
    pugi::xml_node racine = d->document_element();
    EXPECT_STREQ(racine.name(), "FonctionParametresReponse");
    const char* attendus[] = {"C", "C", "ChallengeBis", "NumeroSession"};
    int i = 0;
    for (pugi::xml_node n : racine.children())
        EXPECT_STREQ(n.name(), attendus[i++]);
    EXPECT_EQ(i, 4);
    EXPECT_EQ(ValeurDe(r, "ChallengeBis"), kCle3);
    EXPECT_EQ(ValeurDe(r, "NumeroSession"), "2");
    EXPECT_EQ(u->Espace(), 4);
    // These are the rights InitialiserDroits gives space 4. Bytes 4 to 7 carry bit 8, so the
    // resource lists, presence domains and timetables for kinds 0 to 3 pass their gate.
    EXPECT_EQ(u->Droits(), (TDroitsSession{1, 1, 8, 1, 8, 8, 8, 8, 1, 1}));
}

TEST_F(Aiguillage, EspaceRefuseResteAucun) {
    espaceNonPublie = 3;
    // Space 3 is made unpublished. "5" is out of range, and the rest cannot be read as a space
    // number from 0 to 4, so every value must be refused.
    for (const char* g : {"3", "5", "-1", "abc", "", "99999999999", "0x1"}) {
        SCOPED_TRACE(g);
        auto u = std::make_unique<Objet_SessionutilisateurXML>(2, kCle1, kCle2, kCle3, services);
        const std::string r = u->ExecuterFonction(
            "FonctionParametres", Requete("FonctionParametres", "<Espace G=\"" + std::string(g) + "\"/>"),
            adresse);
        // A refused space gives the empty root, keeps no space and leaves every rights byte at 0.
        EXPECT_EQ(NombreFils(r), 0);
        EXPECT_EQ(u->Espace(), kEspaceAucun);
        EXPECT_EQ(u->Droits(), TDroitsSession{});
        // No space-bound function passes afterwards.
        EXPECT_EQ(Compose(u->ExecuterFonction("FonctionRenvoyerFicheCours", Requete("F"), adresse)), "");
        EXPECT_EQ(Compose(u->ExecuterFonction("FonctionListeDeSeance", Requete("F"), adresse)), "");
    }
    // Without the publication check installed no space is published.
    services.Composeurs.EspacePublie = nullptr;
    EXPECT_EQ(Ouvrir(1)->Espace(), kEspaceAucun);
}

// One row of the dispatch table: the space opened, whether the teacher authenticates first, the
// function called, the children of its request, and the marker expected.
struct CasAiguillage {
    const char* nom;
    int espace;
    bool authentifie;
    const char* fonction;
    std::string contenu;
    const char* composeur;  // "" when refused
};

// A "GenreRessource" child holding kind G, for the resource-kind gates.
std::string Genre(int G) {
    return Type("GenreRessource", 1, std::to_string(G));
}

// Rows are paired so that each gate is shown both passing and refused. Resource lists refuse kinds
// 4 and 5, search kind 2, a missing kind or search kind, an overflowing kind, and space 3. A kind
// written with another type still passes and, lacking "GenreAffichageKRN", goes to the timetable
// list. Identification and tab passwords pass only in space 0. Availability needs space 0 and
// authentication. An unknown function, or a known one in another case, reaches no composer.
const CasAiguillage kCas[] = {
    {"ListeEtudiants", 1, false, "FonctionRenvoyerListeDeRessource", Genre(2) + "<GenreRecherche G=\"1\"/>",
     "ListeRessources"},
    {"ListeSallesEspaceInvites", 2, false, "FonctionRenvoyerListeDeRessource",
     Genre(3) + "<GenreRecherche G=\"0\"/>", "ListeRessources"},
    {"ListeGenre4", 1, false, "FonctionRenvoyerListeDeRessource", Genre(4) + "<GenreRecherche G=\"0\"/>", ""},
    {"ListeGenre5Enseignants", 0, true, "FonctionRenvoyerListeDeRessource",
     Genre(5) + "<GenreRecherche G=\"0\"/>", ""},
    {"ListeGenre5Etudiants", 1, false, "FonctionRenvoyerListeDeRessource",
     Genre(5) + "<GenreRecherche G=\"0\"/>", ""},
    {"ListeRecherche2", 1, false, "FonctionRenvoyerListeDeRessource", Genre(0) + "<GenreRecherche G=\"2\"/>",
     ""},
    {"ListeSansRecherche", 1, false, "FonctionRenvoyerListeDeRessource", Genre(0), ""},
    {"ListeSansGenre", 1, false, "FonctionRenvoyerListeDeRessource", "<GenreRecherche G=\"0\"/>", ""},
    {"ListeGenreEnorme", 1, false, "FonctionRenvoyerListeDeRessource",
     Type("GenreRessource", 1, "4294967295") + "<GenreRecherche G=\"0\"/>", ""},
    {"ListeAccueil", 3, false, "FonctionRenvoyerListeDeRessource", Genre(0) + "<GenreRecherche G=\"0\"/>",
     ""},
    {"DomaineDiplome", 1, false, "FonctionDomaineDePresence", Genre(1), "DomaineDePresence"},
    {"DomaineGenre4", 1, false, "FonctionDomaineDePresence", Genre(4), ""},
    {"EdtGrille", 2, false, "FonctionEmploiDuTemps", Genre(0) + Type("GenreAffichageKRN", 1, "2"),
     "EmploiDuTempsGrille"},
    {"EdtListe", 4, false, "FonctionEmploiDuTemps", Genre(3) + Type("GenreAffichageKRN", 1, "1"),
     "EmploiDuTempsListe"},
    {"EdtAccueil", 3, false, "FonctionEmploiDuTemps", Genre(0), ""},
    {"EdtTypeFaux", 1, false, "FonctionEmploiDuTemps", Type("GenreRessource", 3, "0"), "EmploiDuTempsListe"},
    {"FicheCours", 3, false, "FonctionRenvoyerFicheCours", "", "FicheCours"},
    {"TDEtOptions", 1, false, "FonctionListeDeTDEtOptionDuDiplome", "", "ListeDeTDEtOptions"},
    {"TDEtOptionsAccueil", 3, false, "FonctionListeDeTDEtOptionDuDiplome", "", ""},
    {"CoursMultiple", 2, false, "FonctionRenvoyerKRNCoursMultiple", "", "KRNCoursMultiple"},
    {"Identification", 0, false, "FonctionIdentification", "", "Identification"},
    {"IdentificationEtudiants", 1, false, "FonctionIdentification", "", ""},
    {"Onglet", 0, false, "FonctionMotDePasseOngletValide", "", "MotDePasseOngletValide"},
    {"OngletInvites", 2, false, "FonctionMotDePasseOngletValide", "", ""},
    {"ListeSeances", 1, false, "FonctionListeDeSeance", "", "ListeSeances"},
    {"DisponibiliteEtudiants", 1, false, "FonctionDisponibilite", "", ""},
    {"DisponibiliteAvantAuthentification", 0, false, "FonctionDisponibilite", "", ""},
    {"Disponibilite", 0, true, "FonctionDisponibilite", "", "Disponibilite"},
    {"Inconnue", 0, true, "FonctionInconnue", "", ""},
    {"CasseDifferente", 1, false, "fonctionrenvoyerfichecours", "", ""},
};

// For each row, `appels` is reset after opening and authenticating so only the call under test
// counts. The root is the function name plus "Reponse" even when refused. An expected composer
// runs exactly once and sees the session's space, key 3 and the call's address.
TEST_F(Aiguillage, TableDesFonctions) {
    for (const CasAiguillage& c : kCas) {
        SCOPED_TRACE(c.nom);
        maintenant += 60;  // a refused password of the case before delays nothing
        auto u = Ouvrir(c.espace);
        ASSERT_EQ(u->Espace(), c.espace);
        if (c.authentifie) {
            Authentifier(*u, "secret");
            ASSERT_TRUE(u->Authentifie());
        }
        appels = 0;
        const std::string r = u->ExecuterFonction(c.fonction, Requete(c.fonction, c.contenu), adresse);
        TDocumentXml d = TXmlDonnees::CreerDocument(r, "", false);
        EXPECT_EQ(std::string(d->document_element().name()), std::string(c.fonction) + "Reponse");
        EXPECT_EQ(Compose(r), c.composeur);
        EXPECT_EQ(appels, *c.composeur ? 1 : 0);
        if (*c.composeur) {
            EXPECT_EQ(dernierContexte.Espace, c.espace);
            EXPECT_EQ(dernierContexte.Cle3, kCle3);
            EXPECT_EQ(dernierContexte.Adresse, adresse);
        }
    }
}

// A function whose composer is not installed still answers, with an empty root rather than an
// error.
TEST_F(Aiguillage, ComposeurAbsentRepondLaRacineVide) {
    services.Composeurs.FicheCours = nullptr;
    auto u = Ouvrir(1);
    EXPECT_EQ(NombreFils(u->ExecuterFonction("FonctionRenvoyerFicheCours", Requete("X"), adresse)), 0);
}

// The client's ident 666 is replaced by teacher 7's ident 4107 in the request the composer reads.
// The context carries the same numbers.
TEST_F(Aiguillage, DisponibiliteRecoitLIdentifiantDuServeur) {
    auto u = Ouvrir(0);
    Authentifier(*u, "secret");
    u->ExecuterFonction("FonctionDisponibilite",
                        Requete("FonctionDisponibilite", Type("NumeroIdentRessource", 1, "666")), adresse);
    EXPECT_EQ(identVu, 4107u);
    EXPECT_EQ(dernierContexte.NumeroRessource, 7);
    EXPECT_EQ(dernierContexte.NumeroIdentRessource, 4107);
}

TEST_F(Aiguillage, AuthentificationSecurisee) {
    // Before the secure identification: the empty root.
    auto u = Ouvrir(0);
    // The identification-requested flag is still down, so even the right challenge gets the empty
    // root and no authentication.
    const std::string avant =
        u->ExecuterFonction("FonctionAuthentificationSecurise",
                            Requete("FonctionAuthentificationSecurise",
                                    Type("NumeroRessource", 1, "7") +
                                        Type("Challenge", 3, ChiffrerChargeSession(kCle2, "secret", 1))),
                            adresse);
    EXPECT_EQ(NombreFils(avant), 0);
    EXPECT_FALSE(u->Authentifie());
    // The identification gives the list and key 2.
    const std::string id = u->ExecuterFonction("FonctionIdentificationSecurise",
                                               Requete("FonctionIdentificationSecurise"), adresse);
    EXPECT_EQ(Compose(id), "ListeRessources");
    EXPECT_EQ(ValeurDe(id, "Challenge"), kCle2);
    // The teacher with an empty web password never authenticates, even with the empty key.
    const std::string vide = Authentifier(*u, "", 9);
    EXPECT_TRUE(Present(vide, "IDENTIFICATION"));
    EXPECT_FALSE(Present(vide, "ISIDENTIFIED"));
    EXPECT_FALSE(u->Authentifie());
    EXPECT_EQ(u->Droits()[8], 32);
    // That failure was told to the guard. Adding 60 seconds lets the next check through.
    maintenant += 60;  // the failure's delay over
    const std::string r = Authentifier(*u, "secret");
    EXPECT_EQ(ValeurDe(r, "ISIDENTIFIED"), "true");
    TDocumentXml d = TXmlDonnees::CreerDocument(r, "", false);
    EXPECT_TRUE(d->document_element().child("IDENTIFICATION").child("Cle"));
    // "Cle" deciphers with the teacher's password in mode 1 back to key 1.
    EXPECT_EQ(DechiffrerChargeSession(ValeurDe(r, "Cle"), "secret", 1), kCle1);
    // A later failure lowers nothing.
    Authentifier(*u, "faux");
    EXPECT_TRUE(u->Authentifie());
    EXPECT_EQ(u->Droits()[9], 64);
    // The teachers' rows and the failed accounts' names were read read-only.
    EXPECT_EQ(enseignants.LecturesSeules, std::vector<bool>(3, true));
    EXPECT_EQ(nomsEnLectureSeule, std::vector<bool>(2, true));
}

// Outside space 0 the secure identification answers the empty root and leaves the flag down, so
// the authentication that follows is refused as well.
TEST_F(Aiguillage, IdentificationSecuriseeHorsEspaceEnseignants) {
    auto u = Ouvrir(1);
    const std::string id = u->ExecuterFonction("FonctionIdentificationSecurise",
                                               Requete("FonctionIdentificationSecurise"), adresse);
    EXPECT_EQ(NombreFils(id), 0);
    EXPECT_FALSE(u->IdentificationDemandee());
    EXPECT_EQ(NombreFils(Authentifier(*u, "secret")), 0);
    EXPECT_FALSE(u->Authentifie());
}

// After these refused passwords from one address, every check from that address is refused before
// any composer runs. A different address is still checked, and waiting 600 seconds lets the right
// password through again.
TEST_F(Aiguillage, EchecsRepetesFermentLesVerifications) {
    auto u = Ouvrir(0);
    for (int i = 0; i < 9; ++i)
        Authentifier(*u, "faux");
    u->ExecuterFonction("FonctionIdentification", Requete("F", Type("MotDePasse", 3, "faux")), adresse);
    // Ten failures: even the right password is refused unseen, from this address only.
    EXPECT_FALSE(Present(Authentifier(*u, "secret"), "ISIDENTIFIED"));
    // `appels` is reset so the following checks show that no password composer was called.
    appels = 0;
    EXPECT_EQ(Compose(u->ExecuterFonction("FonctionIdentification",
                                          Requete("F", Type("MotDePasse", 3, "bon")), adresse)),
              "");
    EXPECT_EQ(Compose(u->ExecuterFonction("FonctionMotDePasseOngletValide", Requete("F"), adresse)), "");
    EXPECT_EQ(appels, 0);
    const std::string autreAdresse = "192.0.2.2";
    EXPECT_EQ(Compose(u->ExecuterFonction("FonctionIdentification",
                                          Requete("F", Type("MotDePasse", 3, "bon")), autreAdresse)),
              "Identification");
    maintenant += 600;
    EXPECT_EQ(ValeurDe(Authentifier(*u, "secret"), "ISIDENTIFIED"), "true");
}

TEST_F(Aiguillage, SaisiesEnFile) {
    auto u = Ouvrir(0);
    // The client names resource 99 and asks for no server write. The session must override both.
    const std::string saisie =
        Requete("SaisieIndisponibilites",
                Type("NumeroRessource", 1, "99") + Type("EcritureSurServeur", 1, "0") + "<Grille/>");
    // Before authentication nothing is queued.
    EXPECT_FALSE(Present(u->ExecuterFonction("SaisieIndisponibilites", saisie, adresse), "Traitement"));
    EXPECT_TRUE(buffer.EstVide());
    Authentifier(*u, "secret");
    const std::string r = u->ExecuterFonction("SaisieIndisponibilites", saisie, adresse);
    TDocumentXml d = TXmlDonnees::CreerDocument(r, "", false);
    // The first accepted entry gets sequence number 0.
    EXPECT_STREQ(d->document_element().child("Traitement").attribute("N").value(), "0");
    // The queued request carries the server's numbers and kind, not the client's.
    const TBufferRequetesTorvendalique::TEntree e = buffer.PrendreEntree();
    EXPECT_EQ(e.Genre, 1);
    TDocumentXml q = TXmlDonnees::CreerDocument(e.Texte, "", false);
    pugi::xml_node racine = q->document_element();
    EXPECT_STREQ(racine.child("NumeroRessource").child_value(), "7");
    EXPECT_STREQ(racine.child("NumeroIdentRessource").child_value(), "4107");
    // The queued "EcritureSurServeur" is 1 even though the client sent 0.
    EXPECT_STREQ(racine.child("EcritureSurServeur").child_value(), "1");
    // The counts show the session replaced the client's children instead of adding second ones:
    // one "NumeroRessource" and one "EcritureSurServeur".
    int n = 0;
    for (pugi::xml_node x : racine.children("NumeroRessource"))
        n += x ? 1 : 0;
    for (pugi::xml_node x : racine.children("EcritureSurServeur"))
        n += x ? 1 : 0;
    EXPECT_EQ(n, 2);
    // TraitementEnCours: found while pending (being sent included), the empty root once done.
    const auto enCours = [&](const std::string& N) {
        return u->ExecuterFonction("TraitementEnCours",
                                   Requete("TraitementEnCours", "<Traitement N=\"" + N + "\"/>"), adresse);
    };
    EXPECT_TRUE(Present(enCours("0"), "Traitement"));
    // Only the exact pending number 0 is found. Other numbers, and values that cannot be read as
    // numbers, answer the empty root.
    for (const char* hostile : {"1", "-1", "abc", "99999999999", ""})
        EXPECT_EQ(NombreFils(enCours(hostile)), 0);
    // After Terminer() the entry gives the empty root, the answer for a saved entry.
    buffer.Terminer();
    EXPECT_EQ(NombreFils(enCours("0")), 0);
    // A closed queue refuses: no "Traitement".
    buffer.Fermer();
    EXPECT_FALSE(Present(u->ExecuterFonction("SaisieIndisponibilites", saisie, adresse), "Traitement"));
    buffer.Ouvrir();
    // Sequence numbers go on across the close and the refusal.
    TDocumentXml apres =
        TXmlDonnees::CreerDocument(u->ExecuterFonction("SaisieIndisponibilites", saisie, adresse), "", false);
    EXPECT_STREQ(apres->document_element().child("Traitement").attribute("N").value(), "1");
    EXPECT_EQ(buffer.NombreEnAttente(), 1);
    // Done without the server having taken it: "NonEnregistre" with its number, and nothing more.
    buffer.Terminer(false);
    TDocumentXml nonEnregistree = TXmlDonnees::CreerDocument(enCours("1"), "", false);
    EXPECT_STREQ(nonEnregistree->document_element().child("NonEnregistre").attribute("N").value(), "1");
    EXPECT_EQ(NombreFils(enCours("1")), 1);
    EXPECT_EQ(NombreFils(enCours("0")), 0);
    // Done without an answer (the link lost during its send): "NonConfirme", never "NonEnregistre".
    TDocumentXml troisieme =
        TXmlDonnees::CreerDocument(u->ExecuterFonction("SaisieIndisponibilites", saisie, adresse), "", false);
    EXPECT_STREQ(troisieme->document_element().child("Traitement").attribute("N").value(), "2");
    // Terminer(false, false) ends entry 2 unconfirmed, and it is reported as "NonConfirme" rather
    // than "NonEnregistre".
    buffer.Terminer(false, false);
    TDocumentXml nonConfirmee = TXmlDonnees::CreerDocument(enCours("2"), "", false);
    EXPECT_STREQ(nonConfirmee->document_element().child("NonConfirme").attribute("N").value(), "2");
    EXPECT_EQ(NombreFils(enCours("2")), 1);
}

TEST_F(Aiguillage, ChangementDeMotDePasse) {
    auto u = Ouvrir(0);
    Authentifier(*u, "secret");
    const std::string req = Requete("FonctionChangerMotDePasse", Type("MotDePasseNouveau", 3, "neuf"));
    // Only from an enciphered payload.
    EXPECT_FALSE(
        Present(u->ExecuterFonction("FonctionChangerMotDePasse", req, adresse, false), "Traitement"));
    EXPECT_TRUE(buffer.EstVide());
    // An enciphered payload is accepted and queued as kind 0.
    EXPECT_TRUE(Present(u->ExecuterFonction("FonctionChangerMotDePasse", req, adresse, true), "Traitement"));
    EXPECT_EQ(buffer.PrendreEntree().Genre, 0);
    // "MotDePasseModifie" appears only once the teacher's stored row holds the new password the
    // session was asked to set.
    const auto verifier = [&] {
        return Present(u->ExecuterFonction("FonctionVerifierMotDePasse", Requete("F"), adresse),
                       "MotDePasseModifie");
    };
    EXPECT_FALSE(verifier());
    enseignants.Lignes[7].MotDePasse = "neuf";
    EXPECT_TRUE(verifier());
    // The teacher rows read through the password change and its checks were all read-only.
    EXPECT_EQ(enseignants.LecturesSeules, std::vector<bool>(3, true));
    // The students' space never queues.
    auto etudiant = Ouvrir(1);
    EXPECT_FALSE(
        Present(etudiant->ExecuterFonction("FonctionChangerMotDePasse", req, adresse, true), "Traitement"));
}

TEST_F(Aiguillage, RequeteSansElement) {
    auto u = Ouvrir(1);
    // A payload that is not well-formed, a function name containing a space, and a 200-character
    // name past the 128 limit each raise EDOMParseError.
    EXPECT_THROW(u->ExecuterFonction("FonctionRenvoyerFicheCours", "<a>", adresse), EDOMParseError);
    EXPECT_THROW(u->ExecuterFonction("Fonction Espace", "<a/>", adresse), EDOMParseError);
    EXPECT_THROW(u->ExecuterFonction(std::string(200, 'F'), "<a/>", adresse), EDOMParseError);
}

}  // namespace
