/*
 * Implements the three network object formats. Each Ecrire or Lire asks the object for a single
 * interface through Supports and, when it answers, forwards the IFormatter obtained from the
 * argument; any other object is skipped without error. TFSContenuObjet runs the reference step
 * before the content on both write and read, so a stream holds the identifier first and the
 * content after it. CreerEtLire either builds an owned object (declaration) or resolves the
 * identifier read to a live registered object (reference, content), and a missing live object is
 * an error only when content must follow.
 */
#include "clientserver/network/format_objet_reseau.h"

#include <memory>
#include <stdexcept>
#include <string>

#include "clientserver/network/gestionnaire_identification_reseau.h"
#include "clientserver/network/objet_reseau.h"
#include "platform/streams/flux_erreurs.h"

TV_DEFINIR_CLASSE_FORMAT(TFSDeclarationObjet, TCustomFormatSerialisation)
TV_DEFINIR_CLASSE_FORMAT(TFSObjetParReference, TCustomFormatSerialisation)
TV_DEFINIR_CLASSE_FORMAT(TFSContenuObjet, TFSObjetParReference)

IFormatter& detail::FormatterDe(IInterface* Formatter) {
    IFormatter* formatter = nullptr;
    // A formatter argument that lacks IFormatter raises std::invalid_argument, kept apart from the
    // EReadError used for faulty stream content.
    if (!Supports(Formatter, formatter)) throw std::invalid_argument("Format réseau : formatter absent");
    return *formatter;
}

TObject* detail::CreerVierge(TClass Classe) {
    // A null class is reported under the name "NIL", and so is a class without a blank
    // constructor, under its own name.
    if (Classe == nullptr || Classe->CreerVierge == nullptr)
        throw plateforme::EReadError("Erreur de lecture du flux : classe \"" +
                                     std::string(Classe != nullptr ? Classe->NomClasse : "NIL") +
                                     "\" non créable depuis un flux");
    return Classe->CreerVierge();
}

void TFSDeclarationObjet::Ecrire(TObject* Objet, IInterface* Formatter) {
    IDeclarationReseau* declaration = nullptr;
    // An object without IDeclarationReseau writes nothing.
    if (Supports(Objet, declaration)) declaration->EcrireDeclaration(&detail::FormatterDe(Formatter));
}

void TFSDeclarationObjet::Lire(TObject* Objet, IInterface* Formatter) {
    IDeclarationReseau* declaration = nullptr;
    if (Supports(Objet, declaration)) declaration->LireDeclaration(&detail::FormatterDe(Formatter));
}

TObject* TFSDeclarationObjet::CreerEtLire(TClass Classe, IInterface* Formatter) {
    // Held by unique_ptr so that a throw while reading destroys the half-read object. The
    // after-construction step runs only once reading is complete, and release then hands ownership
    // to the caller.
    std::unique_ptr<TObject> objet(detail::CreerVierge(Classe));
    Lire(objet.get(), Formatter);
    objet->AfterConstruction();
    return objet.release();
}

void TFSObjetParReference::Ecrire(TObject* Objet, IInterface* Formatter) {
    IReferenceReseau* reference = nullptr;
    if (Supports(Objet, reference)) reference->EcrireReference(&detail::FormatterDe(Formatter));
}

void TFSObjetParReference::Lire(TObject* Objet, IInterface* Formatter) {
    IReferenceReseau* reference = nullptr;
    if (Supports(Objet, reference)) reference->LireReference(&detail::FormatterDe(Formatter));
}

TObject* TFSObjetParReference::CreerEtLire(TClass Classe, IInterface* Formatter) {
    // The formatter is resolved before the blank instance exists, so a missing formatter raises
    // before anything is created.
    IFormatter& formatter = detail::FormatterDe(Formatter);
    std::unique_ptr<TObject> transitoire(detail::CreerVierge(Classe));
    ISerializable* serialisable = nullptr;
    // The object's Lire receives this format class; an object that dispatches to its format, like
    // the test object, comes back to Lire above and reads its identifier.
    if (Supports(transitoire.get(), serialisable))
        serialisable->Lire(&formatter, TFSObjetParReference::ClasseFormat());
    TObject* trouve = nullptr;
    IObjetReseau* objet = nullptr;
    // A class without IObjetReseau answers nullptr, although its reference bytes have already been
    // consumed.
    if (Supports(transitoire.get(), objet)) {
        TypeIdentifiantReseau identifiant;
        objet->GetIdentifiant(identifiant);
        trouve = TGestionnaireIdentificationReseau::Chercher(identifiant);
        // With a null identifier the transient's destructor finds nothing to withdraw under the
        // live object's identifier.
        objet->SetIdentifiant(IdentifiantReseauNul);
        // An object of another class is not what the stream designates; answering it would also let the
        // formatter's class check destroy a live object.
        if (trouve != nullptr && !trouve->InheritsFrom(Classe)) trouve = nullptr;
    }
    // The transient blank instance is destroyed here by its unique_ptr. Only the live object, or
    // nullptr, leaves.
    return trouve;
}

void TFSContenuObjet::Ecrire(TObject* Objet, IInterface* Formatter) {
    // The reference goes first on both write and read, so the content bytes line up.
    TFSObjetParReference::Ecrire(Objet, Formatter);
    IContenuReseau* contenu = nullptr;
    if (Supports(Objet, contenu)) contenu->EcrireContenu(&detail::FormatterDe(Formatter));
}

void TFSContenuObjet::Lire(TObject* Objet, IInterface* Formatter) {
    TFSObjetParReference::Lire(Objet, Formatter);
    IContenuReseau* contenu = nullptr;
    if (Supports(Objet, contenu)) contenu->LireContenu(&detail::FormatterDe(Formatter));
}

TObject* TFSContenuObjet::CreerEtLire(TClass Classe, IInterface* Formatter) {
    TObject* trouve = TFSObjetParReference::CreerEtLire(Classe, Formatter);
    // Classe cannot be null here: CreerVierge in the base step would already have thrown.
    if (trouve == nullptr)
        throw plateforme::EReadError("Erreur de lecture du flux : l'objet \"" +
                                     std::string(Classe->NomClasse) +
                                     "\" désigné par la référence n'existe pas, son contenu ne peut être lu");
    IContenuReseau* contenu = nullptr;
    // The content is read into the live object found, which the caller does not own.
    if (Supports(trouve, contenu)) contenu->LireContenu(&detail::FormatterDe(Formatter));
    return trouve;
}

void InitialiserModuleFormatsObjetReseau() {
    // Registration by name is what lets LireObjet resolve a format name read from a stream.
    EnregistrerClasseFormat(TFSDeclarationObjet::ClasseFormat());
    EnregistrerClasseFormat(TFSObjetParReference::ClasseFormat());
    EnregistrerClasseFormat(TFSContenuObjet::ClasseFormat());
}
