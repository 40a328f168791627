#include "webserver/publishing/sessions/session_utilisateur_xml.h"

#include <algorithm>
#include <utility>

#include "dataengines/xi/verrou_xi.h"
#include "foundation/text/code_page_erreur.h"
#include "webserver/crypto/charge_session.h"
#include "webserver/publishing/sessions/buffer_requetes_torvendalique.h"
#include "webserver/publishing/sessions/garde_mots_de_passe.h"
#include "webserver/publishing/sessions/lire_decimal.h"
#include "webserver/xml/xml_donnees_modele_produit.h"

namespace {

using TXml = TXmlDonneesModeleProduit;

constexpr std::size_t kLongueurNomFonctionMax = 128;

// True for a name made of letters, digits, "_", "-" and ".", not starting with a digit, "-" or ".".
bool EstNomXml(std::string_view Nom) {
    if (Nom.empty() || Nom.size() > kLongueurNomFonctionMax) return false;
    const auto lettre = [](char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_'; };
    if (!lettre(Nom.front())) return false;
    for (const char c : Nom)
        if (!lettre(c) && !(c >= '0' && c <= '9') && c != '-' && c != '.') return false;
    return true;
}

// Equal texts, compared in a time that does not depend on where they differ.
bool TextesEgaux(std::string_view A, std::string_view B) {
    if (A.size() != B.size()) return false;
    unsigned char d = 0;
    for (std::size_t i = 0; i < A.size(); ++i)
        d |= static_cast<unsigned char>(A[i] ^ B[i]);
    return d == 0;
}

// Removes every child named Nom: the readers take the first element of a name, so a client-sent one would
// stand for the server's.
void RetirerFils(pugi::xml_node Parent, const char* Nom) {
    while (pugi::xml_node n = Parent.child(Nom))
        Parent.remove_child(n);
}

}  // namespace

Objet_SessionutilisateurXML::Objet_SessionutilisateurXML(std::int32_t NumeroSession, std::string Cle1,
                                                         std::string Cle2, std::string Cle3,
                                                         TServicesSessionsXml& Services)
    : services_(Services),
      cle1_(std::move(Cle1)),
      cle2_(std::move(Cle2)),
      cle3_(std::move(Cle3)),
      numeroSession_(NumeroSession),
      derniereActivite_(Maintenant()) {}

std::int64_t Objet_SessionutilisateurXML::Maintenant() const {
    return services_.Horloge ? services_.Horloge() : 0;
}

TDroitsSession Objet_SessionutilisateurXML::InitialiserDroits(int Espace) {
    switch (Espace) {
        case 0:
            return {1, 2, 2, 2, 8, 8, 8, 8, 32, 32};
        case 1:
        case 2:
            return {1, 1, 1, 1, 8, 8, 8, 8, 1, 1};
        case 3:
            return {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
        case 4:
            return {1, 1, 8, 1, 8, 8, 8, 8, 1, 1};
        default:
            return {};
    }
}

const TContexteComposition& Objet_SessionutilisateurXML::Contexte() {
    // Refreshed in place: its texts keep their storage from call to call.
    TContexteComposition& c = contexte_;
    c.Espace = espace_;
    c.NumeroSession = numeroSession_;
    c.NumeroRessource = numeroRessource_;
    c.NumeroIdentRessource = numeroIdentRessource_;
    c.Authentifie = authentifie_;
    c.Droits = &droits_;
    c.Cle3 = cle3_;
    c.Adresse = adresse_;
    return c;
}

std::string Objet_SessionutilisateurXML::ExecuterFonction(std::string_view NomFonction,
                                                          std::string_view Charge, const std::string& Adresse,
                                                          bool ChargeChiffree) {
    ++appels_;
    adresse_ = Adresse;
    chargeChiffree_ = ChargeChiffree;
    if (!premierAppel_) {
        std::string reponse = AiguillerFonction(NomFonction, Charge);
        derniereActivite_ = Maintenant();
        return reponse;
    }
    premierAppel_ = false;
    if (NomFonction != "FonctionParametres") return {};
    TDocumentXml reponse = TXmlDonnees::CreerDocument("", "", true);
    pugi::xml_node racine = TXmlDonnees::AjouterRacine(reponse, "FonctionParametresReponse");
    TDocumentXml requete = TXmlDonnees::CreerDocument(Charge, "", false);
    bool absent = true;
    pugi::xml_node element = TXmlDonnees::ElementDocument(requete, absent);
    if (!absent) ComposerParametres(element, racine);
    derniereActivite_ = Maintenant();
    return TXmlDonnees::EnregistrerDansChaine(reponse);
}

void Objet_SessionutilisateurXML::ComposerParametres(pugi::xml_node Requete, pugi::xml_node Racine) {
    bool echec = false;
    const std::int64_t espace = LireDecimal(TXmlDonnees::LireAttribut(Requete, "Espace", "G", echec));
    if (echec || espace < 0 || espace > 4) return;
    const TComposeursXml& c = services_.Composeurs;
    // An unpublished space's data stays unpublished: its session gets no space and no rights.
    if (!c.EspacePublie || !c.EspacePublie(static_cast<int>(espace))) return;
    espace_ = static_cast<int>(espace);
    droits_ = InitialiserDroits(espace_);
    Composer(c.ParametresGeneraux, Requete, Racine);
    Composer(c.ParametresEspace, Requete, Racine);
    TXml::AjouterChaine(Racine, "ChallengeBis", cle3_);
    TXml::AjouterEntier(Racine, "NumeroSession", numeroSession_);
}

void Objet_SessionutilisateurXML::Composer(const TComposeurXml& Composeur, pugi::xml_node Requete,
                                           pugi::xml_node Racine, bool VerifieMotDePasse,
                                           const std::string& Compte) {
    if (!Composeur) return;
    if (VerifieMotDePasse && !Admis(Compte, Racine)) return;
    const TResultatComposition r = Composeur(Contexte(), Requete, Racine);
    if (VerifieMotDePasse && r == TResultatComposition::MotDePasseRefuse) NoterEchec(Compte);
}

// The guard and the teachers' source read the replica and the settings (an account's name for the journal,
// a teacher's password) read-only, as the composers do: they position no table.
void Objet_SessionutilisateurXML::NoterEchec(const std::string& Compte) {
    if (services_.Garde == nullptr) return;
    const TPorteeLectureSeuleXi lectureSeule;
    services_.Garde->Echec(adresse_, Compte);
}

bool Objet_SessionutilisateurXML::LireEnseignant(std::int32_t NumeroRessource, std::string& MotDePasse,
                                                 std::int32_t& NumeroIdent) {
    if (services_.Ressources == nullptr) return false;
    const TPorteeLectureSeuleXi lectureSeule;
    return services_.Ressources->LireEnseignant(NumeroRessource, MotDePasse, NumeroIdent);
}

bool Objet_SessionutilisateurXML::Admis(const std::string& Compte, pugi::xml_node Noeud) {
    if (services_.Garde == nullptr) return true;
    const TPorteeLectureSeuleXi lectureSeule;
    const TAvisGarde avis = services_.Garde->Verifier(adresse_, Compte);
    if (avis.Verdict == TVerdictGarde::Admis) return true;
    // The password was not looked at: the client tells its user to wait, or that the address is blocked.
    pugi::xml_node refus = TXmlDonnees::AjouterNoeud(Noeud, "ESSAIREFUSE");
    TXml::AjouterBooleen(refus, "BLOQUE", avis.Verdict == TVerdictGarde::Bloque);
    TXml::AjouterEntier(refus, "ATTENTE",
                        static_cast<std::int32_t>(std::min<std::int64_t>(avis.Secondes, 0x7FFFFFFF)));
    return false;
}

namespace {

// The guard's key of the account whose password a request checks: Prefixe and the typed integer Nom of the
// request (empty when it has none).
std::string CompteDeRequete(pugi::xml_node Requete, const char* Prefixe, const char* Nom) {
    bool echec = false;
    const std::uint32_t n = TXml::LireCardinal(Requete, Nom, echec);
    return echec ? std::string() : Prefixe + std::to_string(n);
}

}  // namespace

std::string Objet_SessionutilisateurXML::AiguillerFonction(std::string_view NomFonction,
                                                           std::string_view Charge) {
    if (!EstNomXml(NomFonction)) throw EDOMParseError("nom de fonction refuse");
    const std::string_view nom = NomFonction;
    // The root's name: the function name (at most kLongueurNomFonctionMax characters) and "Reponse".
    constexpr std::string_view kSuffixe = "Reponse";
    char nomRacine[kLongueurNomFonctionMax + kSuffixe.size()];
    nom.copy(nomRacine, nom.size());
    kSuffixe.copy(nomRacine + nom.size(), kSuffixe.size());
    TDocumentXml reponse = TXmlDonnees::CreerDocument("", "", true);
    pugi::xml_node racine =
        TXmlDonnees::AjouterRacine(reponse, std::string_view(nomRacine, nom.size() + kSuffixe.size()));
    TDocumentXml document = TXmlDonnees::CreerDocument(Charge, "", false);
    bool absent = true;
    pugi::xml_node requete = TXmlDonnees::ElementDocument(document, absent);
    if (absent) return TXmlDonnees::EnregistrerDansChaine(reponse);

    const TComposeursXml& c = services_.Composeurs;
    const bool espaceDefini = espace_ != kEspaceAucun;
    bool echec = false;
    // Rights byte of a resource kind: 4 + kind for the web kinds 0 to 3, byte 0 (never bit 8) otherwise.
    const auto octetGenre = [](std::uint32_t Genre) { return Genre <= 3 ? 4 + Genre : 0; };

    if (nom == "TraitementEnCours") {
        const std::int64_t n = LireDecimal(TXmlDonnees::LireAttribut(requete, "Traitement", "N", echec));
        if (!echec && n >= 0 && services_.Buffer != nullptr) {
            if (services_.Buffer->Rechercher(static_cast<std::uint32_t>(n)))
                TXml::AjouterElement(racine, "Traitement", -1, n, "", -1, true);
            else if (services_.Buffer->NonEnregistree(static_cast<std::uint32_t>(n)))
                TXml::AjouterElement(racine, "NonEnregistre", -1, n, "", -1, true);
            else if (services_.Buffer->NonConfirmee(static_cast<std::uint32_t>(n)))
                TXml::AjouterElement(racine, "NonConfirme", -1, n, "", -1, true);
        }
    } else if (!espaceDefini) {
        // No space-bound function before a published space is set.
    } else if (nom == "FonctionRenvoyerListeDeRessource") {
        const std::uint32_t genre = TXml::LireCardinal(requete, "GenreRessource", echec);
        bool echecRecherche = false;
        const std::uint32_t recherche = TXml::LireGenre(requete, "GenreRecherche", echecRecherche);
        if (!echec && !echecRecherche && Droit(octetGenre(genre), 8) && genre <= 3 && recherche <= 1)
            Composer(c.ListeRessources, requete, racine);
    } else if (nom == "FonctionDomaineDePresence") {
        const std::uint32_t genre = TXml::LireCardinal(requete, "GenreRessource", echec);
        if (!echec && Droit(octetGenre(genre), 8)) Composer(c.DomaineDePresence, requete, racine);
    } else if (nom == "FonctionEmploiDuTemps") {
        const std::uint32_t genre = TXml::LireCardinal(requete, "GenreRessource", echec);
        if (!echec && Droit(octetGenre(genre), 8)) {
            bool echecAffichage = false;
            const bool grille = TXml::LireCardinal(requete, "GenreAffichageKRN", echecAffichage) == 2;
            Composer(grille ? c.EmploiDuTempsGrille : c.EmploiDuTempsListe, requete, racine);
        }
    } else if (nom == "FonctionRenvoyerFicheCours") {
        Composer(c.FicheCours, requete, racine);
    } else if (nom == "FonctionListeDeTDEtOptionDuDiplome") {
        if (Droit(5, 8)) Composer(c.ListeDeTDEtOptions, requete, racine);
    } else if (nom == "FonctionRenvoyerKRNCoursMultiple") {
        Composer(c.KRNCoursMultiple, requete, racine);
    } else if (nom == "FonctionIdentification") {
        if (espace_ == 0)
            Composer(c.Identification, requete, racine, true,
                     CompteDeRequete(requete, "ressource:", "NumeroRessource"));
    } else if (nom == "FonctionMotDePasseOngletValide") {
        if (espace_ == 0)
            Composer(c.MotDePasseOngletValide, requete, racine, true,
                     CompteDeRequete(requete, "onglet:", "NumeroGenreOnglet"));
    } else if (nom == "FonctionListeDeSeance") {
        Composer(c.ListeSeances, requete, racine);
    } else if (nom == "FonctionVerifierMotDePasse") {
        VerifierMotDePasse(racine);
    } else if (nom == "FonctionIdentificationSecurise") {
        identificationDemandee_ = espace_ == 0;
        if (espace_ == 0) {
            Composer(c.ListeRessources, requete, racine);
            TXml::AjouterChaine(racine, "Challenge", cle2_);
        }
    } else if (nom == "FonctionAuthentificationSecurise") {
        if (identificationDemandee_ && AuthentificationSecurise(requete, racine)) authentifie_ = true;
    } else if (nom == "FonctionDisponibilite") {
        RetirerFils(requete, "NumeroIdentRessource");
        TXml::AjouterEntier(requete, "NumeroIdentRessource", numeroIdentRessource_);
        if (espace_ == 0 && Droit(3, 8)) Composer(c.Disponibilite, requete, racine);
    }

    // Web entries.
    if (espaceDefini && nom == "SaisieIndisponibilites" && Droit(8, 64)) {
        AjouterSaisie(TBufferRequetesTorvendalique::GenreIndisponibilite, document, requete, racine);
    } else if (espaceDefini && nom == "FonctionChangerMotDePasse" && Droit(9, 64) && chargeChiffree_) {
        bool echecMotDePasse = false;
        motDePasseNouveau_ = TXml::LireChaine(requete, "MotDePasseNouveau", echecMotDePasse);
        AjouterSaisie(TBufferRequetesTorvendalique::GenreChangerMotDePasse, document, requete, racine);
    }
    return TXmlDonnees::EnregistrerDansChaine(reponse);
}

void Objet_SessionutilisateurXML::AjouterSaisie(std::uint8_t Genre, const TDocumentXml& Document,
                                                pugi::xml_node Requete, pugi::xml_node Racine) {
    if (services_.Buffer == nullptr) return;
    RetirerFils(Requete, "NumeroRessource");
    RetirerFils(Requete, "NumeroIdentRessource");
    TXml::AjouterEntier(Requete, "NumeroRessource", numeroRessource_);
    TXml::AjouterEntier(Requete, "NumeroIdentRessource", numeroIdentRessource_);
    std::uint32_t sequence = 0;
    if (services_.Buffer->Ajouter(Genre, Document, sequence) == TBufferRequetesTorvendalique::AjoutAccepte)
        TXml::AjouterElement(Racine, "Traitement", -1, sequence, "", -1, true);
}

bool Objet_SessionutilisateurXML::AuthentificationSecurise(pugi::xml_node Requete, pugi::xml_node Racine) {
    if (espace_ != 0) return false;
    pugi::xml_node identification = TXmlDonnees::AjouterNoeud(Racine, "IDENTIFICATION");
    bool echec = false;
    const std::uint32_t numero = TXml::LireCardinal(Requete, "NumeroRessource", echec);
    const std::string compte = echec ? std::string() : "ressource:" + std::to_string(numero);
    if (!Admis(compte, identification)) return false;
    bool echecChallenge = false;
    const std::string challenge = TXml::LireChaine(Requete, "Challenge", echecChallenge);
    std::string motDePasse;
    std::int32_t ident = 0;
    bool reussi = false;
    if (!echec && !echecChallenge && numero > 0 && numero <= 0x7FFFFFFF &&
        LireEnseignant(static_cast<std::int32_t>(numero), motDePasse, ident) && !motDePasse.empty()) {
        std::string dechiffre;
        try {
            dechiffre = DechiffrerChargeSession(challenge, motDePasse, 1);
        } catch (const EConvertError&) {
            dechiffre.clear();
        }
        reussi = !dechiffre.empty() && TextesEgaux(dechiffre, cle2_);
    }
    if (!reussi) {
        NoterEchec(compte);
        return false;
    }
    TXml::AjouterBooleen(identification, "ISIDENTIFIED", true);
    for (std::uint8_t& o : droits_) {
        if (o == 2) o = 8;
        if (o == 32) o = 64;
    }
    TXml::AjouterChaine(identification, "Cle", ChiffrerChargeSession(cle1_, motDePasse, 1));
    numeroRessource_ = static_cast<std::int32_t>(numero);
    numeroIdentRessource_ = ident;
    return true;
}

void Objet_SessionutilisateurXML::VerifierMotDePasse(pugi::xml_node Racine) {
    if (!authentifie_ || motDePasseNouveau_.empty()) return;
    std::string motDePasse;
    std::int32_t ident = 0;
    if (LireEnseignant(numeroRessource_, motDePasse, ident) && TextesEgaux(motDePasse, motDePasseNouveau_))
        TXml::AjouterBooleen(Racine, "MotDePasseModifie", true);
}
