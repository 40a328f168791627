#include "webserver/publishing/sessions/reponses_session.h"

#include "foundation/text/code_page_erreur.h"
#include "webserver/crypto/charge_session.h"
#include "webserver/xml/xml_donnees.h"

namespace {

std::string DocumentVide(std::string_view Racine) {
    TDocumentXml document = TXmlDonnees::CreerDocument("", "", true);
    TXmlDonnees::AjouterRacine(document, Racine);
    return TXmlDonnees::EnregistrerDansChaine(document);
}

}  // namespace

std::string Objet_SessionErreur::Repondre() const {
    return "0##0&&" + ChiffrerChargeSession(DocumentVide("ErreurReponse"), "", 2);
}

std::string Objet_SessionPageCommune::Repondre(std::string_view Charge) const {
    try {
        const std::string texte = DechiffrerChargeSession(Charge, "", 2);
        TXmlDonnees::CreerDocument(texte, "", false);
    } catch (const EConvertError&) {
        return Objet_SessionErreur().Repondre();
    } catch (const EDOMParseError&) {
        return Objet_SessionErreur().Repondre();
    }
    return "1##" + ChiffrerChargeSession("0", "", 1) + "&&" +
           ChiffrerChargeSession(DocumentVide("PageCommuneReponse"), "", 2);
}
