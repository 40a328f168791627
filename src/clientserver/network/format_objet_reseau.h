// The serialisation formats of the network objects (formatter_format.h), each used as a class and
// registered by name:
//
//   class                 Ecrire (Objet)                          Lire (Objet)
//   TFSDeclarationObjet   EcrireDeclaration (IDeclarationReseau)  LireDeclaration
//   TFSObjetParReference  EcrireReference (IReferenceReseau)      LireReference
//   TFSContenuObjet       the reference, then EcrireContenu       the reference, then LireContenu
//                         (IContenuReseau)
// An object that answers none of a format's interfaces is left alone: nothing is written or read for it.
//
// CreerEtLire (Classe, Formatter), which LireObjet calls after the class and format names:
//   TFSDeclarationObjet   a blank instance of Classe reads its declaration, then runs its after-construction
//                         step; the caller owns it.
//   TFSObjetParReference  a blank instance of Classe reads itself through ISerializable with this format (the
//                         network objects read their 16-byte identifier), the live object registered under
//                         that identifier is looked up (TGestionnaireIdentificationReseau), the blank
//                         instance is given the null identifier and destroyed. Answers the LIVE object, or
//                         nullptr when none is registered or the one registered is not of Classe: the
//                         caller does not own it and must not free it.
//   TFSContenuObjet       the same lookup, then the live object reads its content. When no live object is
//                         found the content cannot be read, and reading on would misplace everything after
//                         it: that is a read error (plateforme::EReadError).
// A class that cannot be created blank is a read error as well.
#pragma once

#include "foundation/serialization/formatter_format.h"

class TFSDeclarationObjet : public TCustomFormatSerialisation {
    TV_DECLARER_CLASSE_FORMAT(TFSDeclarationObjet)
    static void Ecrire(TObject* Objet, IInterface* Formatter);
    static void Lire(TObject* Objet, IInterface* Formatter);
    static TObject* CreerEtLire(TClass Classe, IInterface* Formatter);
};

class TFSObjetParReference : public TCustomFormatSerialisation {
    TV_DECLARER_CLASSE_FORMAT(TFSObjetParReference)
    static void Ecrire(TObject* Objet, IInterface* Formatter);
    static void Lire(TObject* Objet, IInterface* Formatter);
    static TObject* CreerEtLire(TClass Classe, IInterface* Formatter);
};

class TFSContenuObjet : public TFSObjetParReference {
    TV_DECLARER_CLASSE_FORMAT(TFSContenuObjet)
    static void Ecrire(TObject* Objet, IInterface* Formatter);
    static void Lire(TObject* Objet, IInterface* Formatter);
    static TObject* CreerEtLire(TClass Classe, IInterface* Formatter);
};

namespace detail {
// The IFormatter of a format operation's argument; std::invalid_argument when it has none.
IFormatter& FormatterDe(IInterface* Formatter);
// A blank instance of Classe; plateforme::EReadError when the class cannot be created blank.
TObject* CreerVierge(TClass Classe);
}  // namespace detail

// Registers the three formats by name.
void InitialiserModuleFormatsObjetReseau();
