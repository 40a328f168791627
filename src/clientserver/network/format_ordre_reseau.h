// The request and response forms of the network orders and of their published parameters.
//
// ISerialisationRequete / ISerialisationReponse: an object that has a request form and a response form
// (the network orders, ordre_reseau.h, and their published parameters, parametre_publie_reseau.h).
//
// TFSModeRequete and TFSModeReponse are format classes (formatter_format.h), registered by name, acting only
// on the objects that answer their interface (nothing is written or read for others):
//   class            Ecrire (Objet)   Lire (Objet)   CreerEtLire (Classe)
//   TFSModeRequete   EcrireRequete    LireRequete    a blank instance of Classe, LireRequete, then its
//                                                    after-construction step
//   TFSModeReponse   EcrireReponse    LireReponse    the same with LireReponse
// The caller of CreerEtLire owns the object answered; an object half read when an error rises is destroyed.
#pragma once

#include "foundation/serialization/formatter_format.h"

struct ISerialisationRequete : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{786E100A-0029-4C8A-AE5D-490C5345BEEC}");

    virtual void EcrireRequete(IFormatter* Formatter) = 0;
    virtual void LireRequete(IFormatter* Formatter) = 0;

  protected:
    ~ISerialisationRequete() = default;
};

struct ISerialisationReponse : virtual IInterface {
    static constexpr TGUID IID = TGUID::Lire("{0EE74B0D-F6E2-4DB4-8B55-0A3E5C36ADEE}");

    virtual void EcrireReponse(IFormatter* Formatter) = 0;
    virtual void LireReponse(IFormatter* Formatter) = 0;

  protected:
    ~ISerialisationReponse() = default;
};

class TFSModeRequete : public TCustomFormatSerialisation {
    TV_DECLARER_CLASSE_FORMAT(TFSModeRequete)
    static void Ecrire(TObject* Objet, IInterface* Formatter);
    static void Lire(TObject* Objet, IInterface* Formatter);
    static TObject* CreerEtLire(TClass Classe, IInterface* Formatter);
};

class TFSModeReponse : public TCustomFormatSerialisation {
    TV_DECLARER_CLASSE_FORMAT(TFSModeReponse)
    static void Ecrire(TObject* Objet, IInterface* Formatter);
    static void Lire(TObject* Objet, IInterface* Formatter);
    static TObject* CreerEtLire(TClass Classe, IInterface* Formatter);
};

// Registers the two formats by name.
void InitialiserModuleFormatsOrdreReseau();
