// Fuzz target of the network orders as the client/server component receives them: arbitrary bytes read as
// an order (LireOrdreReseau) and handled as one of the three messages that carry orders, then the collector's
// pass that the main loop runs after each message.
//
// Input: byte 0 chooses the handling (modulo 3); the rest is the order's bytes.
//   0  an answer that nobody waits for: the order read is made permanent and its TraiterReponse hook runs
//      (the exception order raises the error it carries);
//   1  an answer that a synchronous send waits for: an exception order gives its error (Erreur); any other
//      order is written in response form and read back into a waiting order of its class, whose result the
//      send answers;
//   2  a request: the order read is made permanent, executed locally (no base is open, so the modification
//      commands find no data object) and, when it wants an answer, answered in response form; a failure
//      to read, execute or write is answered by the exception order built from it.
// A std::exception leaving a handling is the component's answer to bad input (it journals it). The result
// a handling gives its caller has its message and causes read (TErreur::TexteAvecCauses); then the orders
// go and the collector's pass runs. A crash or a sanitizer report is a fault: an object freed by the pass
// and by an owner as well, among others.
//
// Built as the other fuzz targets: with libFuzzer, or with TV_FUZZ_DRIVER as a plain program run by the
// tests.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <stdexcept>
#include <vector>

#include "clientserver/module_clientserver.h"
#include "clientserver/network/ordre_reseau.h"
#include "clientserver/session/ks_client_serveur.h"
#include "foundation/results/erreur.h"
#include "foundation/serialization/binary_formatter.h"
#include "foundation/services/ramasse_miettes.h"

namespace {

std::unique_ptr<TBinaryFormatter> Lecteur(const uint8_t* Donnees, size_t Taille) {
    auto f = std::make_unique<TBinaryFormatter>(nullptr, nullptr, false);
    if (Taille > 0) f->Ecrire(Donnees, static_cast<int32_t>(Taille));
    f->SetPosition(0);
    f->DeclencherExceptions = true;
    return f;
}

// What the caller of a send does with the result it gets.
void LireResultat(TResultat* Resultat) {
    if (Resultat != nullptr) (void)TErreur::TexteAvecCauses(Resultat);
}

void ReponseNonAttendue(const uint8_t* Donnees, size_t Taille) {
    std::unique_ptr<TOrdreReseau> ordre(LireOrdreReseau(*Lecteur(Donnees, Taille)));
    if (ordre == nullptr) return;
    ordre->RendrePermanent();
    ordre->TraiterReponse();
}

void ReponseAttendue(const uint8_t* Donnees, size_t Taille) {
    std::unique_ptr<TOrdreReseau> reponse(LireOrdreReseau(*Lecteur(Donnees, Taille)));
    if (reponse == nullptr) return;
    if (auto* exception = dynamic_cast<TOrdreDeclencherException*>(reponse.get())) {
        LireResultat(exception->Erreur());
        return;
    }
    // The waiting order: one of the answer's class, which could be read, so it can be created blank.
    if (reponse->ClassType()->CreerVierge == nullptr) std::abort();
    std::unique_ptr<TObject> vierge(reponse->ClassType()->CreerVierge());
    auto* attente = dynamic_cast<TOrdreReseau*>(vierge.get());
    if (attente == nullptr) std::abort();
    TBinaryFormatter g(nullptr, nullptr, false);
    reponse->EcrireReponse(&g);
    g.SetPosition(0);
    g.DeclencherExceptions = true;
    attente->LireReponse(&g);
    LireResultat(attente->Resultat);
}

// The answer's bytes, or those of the exception order when writing it fails.
void Repondre(TOrdreReseau* Ordre) {
    try {
        TBinaryFormatter f(nullptr, nullptr, false);
        f.EcrireObjet(Ordre, TFSModeReponse::ClasseFormat());
    } catch (const std::exception& e) {
        std::unique_ptr<TOrdreDeclencherException> exception(TOrdreDeclencherException::DepuisException(e));
        exception->RendrePermanent();
        TBinaryFormatter f(nullptr, nullptr, false);
        f.EcrireObjet(exception.get(), TFSModeReponse::ClasseFormat());
    }
}

void Requete(const uint8_t* Donnees, size_t Taille) {
    std::unique_ptr<TOrdreReseau> ordre;
    bool avecReponse = true;
    try {
        ordre.reset(LireOrdreReseau(*Lecteur(Donnees, Taille)));
        if (ordre == nullptr) return;
        ordre->RendrePermanent();
        avecReponse = ordre->AvecReponse;
        ordre->ExecuterAvecComportement(TComportementLocal::ClasseComportement());
        if (avecReponse) Repondre(ordre.get());
    } catch (const std::exception& e) {
        if (!avecReponse) return;
        std::unique_ptr<TOrdreDeclencherException> exception(TOrdreDeclencherException::DepuisException(e));
        exception->RendrePermanent();
        Repondre(exception.get());
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const bool demarre = (InitialiserClientServer(), true);
    (void)demarre;
    if (size == 0) return 0;
    try {
        switch (data[0] % 3) {
            case 0:
                ReponseNonAttendue(data + 1, size - 1);
                break;
            case 1:
                ReponseAttendue(data + 1, size - 1);
                break;
            default:
                Requete(data + 1, size - 1);
                break;
        }
    } catch (const std::exception&) {
        // The component's answer to bad input: journalled, and the next message is handled.
    }
    TSingletonRamasseMiettes::Executer();
    return 0;
}

#ifdef TV_FUZZ_DRIVER

#include <random>

#include "clientserver/data/commande_modification.h"
#include "foundation/containers/arrays/array_of_tobject.h"
#include "foundation/parameters/parametre.h"
#include "platform/fuzz_pilote.h"

namespace {

using Octets = std::vector<uint8_t>;

Octets Ecrire(TObject* Objet, TClasseFormat Format) {
    TBinaryFormatter f(nullptr, nullptr, false);
    f.EcrireObjet(Objet, Format);
    const uint8_t* m = f.GetMemoire();
    return m == nullptr ? Octets{} : Octets(m, m + f.GetTaille());
}

// Texte with the first occurrence of Motif (which must occur) replaced by Remplacement.
Octets Remplacer(const Octets& Texte, const Octets& Motif, const Octets& Remplacement) {
    const auto trouve = std::search(Texte.begin(), Texte.end(), Motif.begin(), Motif.end());
    if (trouve == Texte.end()) std::abort();
    Octets resultat(Texte.begin(), trouve);
    resultat.insert(resultat.end(), Remplacement.begin(), Remplacement.end());
    resultat.insert(resultat.end(), trouve + static_cast<std::ptrdiff_t>(Motif.size()), Texte.end());
    return resultat;
}

// The forms the database server sends (an exception order carrying an error with a cause and a second
// object; a modification command in request form and in response form), and the same exception order
// whose error holds, in place of the descriptor of its message, a parameter written temporary, whole and
// cut within its second object (the shape of a damaged answer that freed that parameter twice). Each one
// under each handling.
std::vector<Octets> Graines() {
    InitialiserClientServer();
    std::vector<Octets> formes;

    std::unique_ptr<TOrdreDeclencherException> exception(
        TOrdreDeclencherException::DepuisException(std::runtime_error("panne distante")));
    exception->RendrePermanent();
    TErreur* erreur = exception->ErreurPourException();
    erreur->Ajouter(TErreur::Creer("cause"));
    std::unique_ptr<TCustomParametre> seconde =
        TCustomParametre::CreerParametre(TParametreString::Classe(), "seconde", true);
    exception->SetExceptionSerialisable(seconde.get());
    formes.push_back(Ecrire(exception.get(), TFSModeReponse::ClasseFormat()));
    formes.push_back(Ecrire(exception.get(), TFSModeRequete::ClasseFormat()));

    for (TClass classe : {TParametreSingle::Classe(), TParametreString::Classe()}) {
        std::unique_ptr<TCustomParametre> parametre = TCustomParametre::CreerParametre(classe, "p", true);
        const Octets formeErreur = Ecrire(erreur, nullptr);
        const Octets alteree =
            Remplacer(formes[0], formeErreur,
                      Remplacer(formeErreur, Ecrire(erreur->Liste()->Descripteur(0), nullptr),
                                Ecrire(parametre.get(), nullptr)));
        formes.push_back(alteree);
        const Octets formeSeconde = Ecrire(seconde.get(), nullptr);
        const auto coupe = std::search(alteree.begin(), alteree.end(), formeSeconde.begin(), formeSeconde.end());
        formes.emplace_back(alteree.begin(), coupe + 10);
    }
    exception->SetExceptionSerialisable(nullptr);
    seconde.reset();

    auto* commande = new TCommandeModificationArticle();
    commande->RendrePermanent();
    std::unique_ptr<TCommandeModificationArticle> tenue(commande);
    commande->SetIdent(7);
    commande->SetCommande(2);
    commande->Donnees = {1, 2, 3};
    formes.push_back(Ecrire(commande, TFSModeRequete::ClasseFormat()));
    commande->Executer();
    formes.push_back(Ecrire(commande, TFSModeReponse::ClasseFormat()));
    TSingletonRamasseMiettes::Executer();

    std::vector<Octets> graines;
    for (uint8_t traitement = 0; traitement < 3; ++traitement)
        for (const Octets& forme : formes) {
            Octets g{traitement};
            g.insert(g.end(), forme.begin(), forme.end());
            graines.push_back(g);
        }
    return graines;
}

}  // namespace

int main(int argc, char** argv) {
    TMutationFuzz mutation;
    mutation.Entete = 1;
    mutation.Interessants = {0x00, 0x01, 0x02, 0x03, 0x07, 0x7F, 0x80, 0xFF};
    mutation.Speciale = CopierMorceauFuzz;  // nests objects deeper, repeats parameters
    mutation.TailleMax = 4096;
    const TPiloteFuzz pilote{"ordres_reseau_fuzz", Graines, MuteurFuzz(std::move(mutation)), 29, 256};
    return ExecuterPiloteFuzz(pilote, argc, argv);
}

#endif
