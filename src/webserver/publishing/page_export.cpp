/*
 * Chooses between the XML form and the HTML page of a direct export, and makes the page with
 * libxml2 and libxslt. RepondreExport checks FormePageDemandee and FeuilleExport, then calls
 * TransformerExport. TransformerExport reads the sheet named by the document's stylesheet
 * instruction from the web root, parses the document, runs the transformation with file and
 * network access forbidden, and serializes the result. While it runs, TGardeErreursXml sends the
 * libraries' generic messages into a TErreursXml, so the first line becomes part of the returned
 * error. The unique_ptr deleters free each library object on every exit path.
 */
#include "webserver/publishing/page_export.h"

#include <libxml/parser.h>
#include <libxml/xmlerror.h>
#include <libxslt/security.h>
#include <libxslt/transform.h>
#include <libxslt/xslt.h>
#include <libxslt/xsltInternals.h>
#include <libxslt/xsltutils.h>

#include <cstdarg>
#include <cstdio>
#include <memory>
#include <string_view>

#include "webserver/http/http_connection.h"
#include "webserver/http/outils_http.h"
#include "webserver/publishing/dependances_serveur_http.h"
#include "webserver/publishing/service_web.h"

namespace {

// The only names FeuilleExport accepts. A name such as "../x" never matches, so a document can
// never make TransformerExport build any other path.
constexpr const char* kFeuillesExport[] = {"enseignant", "diplome", "salle", "etudiant"};

// The first line of the messages of the XML library and of the processor during one call (a message comes
// in several pieces), instead of their default output on stderr.
struct TErreursXml {
    std::string Premiere;
    bool Complete = false;
};

// Error callback: pieces are appended until a newline ends the first line, and every message after
// that is ignored.
void NoterErreurXml(void* Contexte, const char* Format, ...) {
    auto* e = static_cast<TErreursXml*>(Contexte);
    if (e == nullptr || e->Complete) return;
    char tampon[512];
    va_list arguments;
    va_start(arguments, Format);
    // vsnprintf truncates a piece longer than 511 bytes and always ends tampon with a terminator.
    std::vsnprintf(tampon, sizeof tampon, Format, arguments);
    va_end(arguments);
    e->Premiere += tampon;
    const std::size_t fin = e->Premiere.find('\n');
    if (fin != std::string::npos) {
        e->Premiere.erase(fin);
        e->Complete = true;
    }
    // Keeps at most 300 characters even while no newline has arrived yet.
    if (e->Premiere.size() > 300) e->Premiere.resize(300);
}

// Installs the callback for both libraries for the guard's lifetime. Passing null handlers on the
// way out restores the libraries' default handlers, on early returns too.
class TGardeErreursXml {
  public:
    explicit TGardeErreursXml(TErreursXml& Erreurs) {
        xmlSetGenericErrorFunc(&Erreurs, &NoterErreurXml);
        xsltSetGenericErrorFunc(&Erreurs, &NoterErreurXml);
    }
    ~TGardeErreursXml() {
        xmlSetGenericErrorFunc(nullptr, nullptr);
        xsltSetGenericErrorFunc(nullptr, nullptr);
    }
    TGardeErreursXml(const TGardeErreursXml&) = delete;
    TGardeErreursXml& operator=(const TGardeErreursXml&) = delete;
};

// Deleters that let unique_ptr free each libxml2 or libxslt object however TransformerExport
// returns.
struct TLibererDocument {
    void operator()(xmlDoc* d) const { xmlFreeDoc(d); }
};
struct TLibererFeuille {
    void operator()(xsltStylesheet* f) const { xsltFreeStylesheet(f); }
};
struct TLibererContexte {
    void operator()(xsltTransformContext* c) const { xsltFreeTransformContext(c); }
};
struct TLibererSecurite {
    void operator()(xsltSecurityPrefs* p) const { xsltFreeSecurityPrefs(p); }
};

}  // namespace

bool FormePageDemandee(const THttpConnection& Connexion) {
    const std::string format = MinusculesAscii(TServiceWeb::LireParametreUrl(Connexion, "format"));
    if (format == "html") return true;
    if (format == "xml") return false;
    return MinusculesAscii(Connexion.RequestAccept).find("text/html") != std::string::npos;
}

std::string FeuilleExport(const std::string& Document) {
    constexpr std::string_view kInstruction = "<?xml-stylesheet href=\"xsl/";
    // The instruction of an export is its second node, right after the XML declaration.
    const std::size_t debut = Document.find(kInstruction);
    // The instruction must be the first '<' after index 0. For "<?xml
    // ...?>\r\n<a/><?xml-stylesheet href=\"xsl/salle.xsl\"?>" the first one is "<a/>", so the
    // result is empty.
    if (debut == std::string::npos || Document.find('<', 1) != debut) return {};
    const std::size_t nom = debut + kInstruction.size();
    const std::size_t point = Document.find(".xsl\"", nom);
    if (point == std::string::npos) return {};
    // The name is the text between "xsl/" and ".xsl\"": href="xsl/salle.xsl" gives "salle".
    const std::string feuille = Document.substr(nom, point - nom);
    for (const char* f : kFeuillesExport)
        if (feuille == f) return feuille;
    return {};
}

bool TransformerExport(const std::string& Document, const std::string& DossierWwwroot, std::string& Page,
                       std::string& Erreur) {
    Page.clear();
    Erreur.clear();
    const std::string feuille = FeuilleExport(Document);
    if (feuille.empty()) {
        Erreur = "no shipped sheet";
        return false;
    }
    // Initialises the parser library; further calls add nothing.
    xmlInitParser();
    TErreursXml erreurs;
    // Declared after erreurs, so it is destroyed first and the callback is removed before erreurs
    // goes away.
    TGardeErreursXml garde(erreurs);
    // Appends the first captured message when there is one, as in "sheet not read: " followed by
    // that message.
    const auto echec = [&](const char* Quoi) {
        Erreur = erreurs.Premiere.empty() ? std::string(Quoi) : std::string(Quoi) + ": " + erreurs.Premiere;
        return false;
    };

    std::string chemin = DossierWwwroot;
    // The folder "/srv/www" with "salle" gives "/srv/www/xsl/salle.xsl". A folder ending in '/'
    // gets no extra slash, and an empty folder gives the relative path "xsl/salle.xsl".
    if (!chemin.empty() && chemin.back() != '/') chemin += '/';
    chemin += "xsl/" + feuille + ".xsl";
    std::unique_ptr<xmlDoc, TLibererDocument> sourceFeuille(
        xmlReadFile(chemin.c_str(), nullptr, XML_PARSE_NONET | XML_PARSE_NOWARNING));
    if (!sourceFeuille) return echec("sheet not read");
    // The stylesheet owns its source document from here on.
    std::unique_ptr<xsltStylesheet, TLibererFeuille> style(xsltParseStylesheetDoc(sourceFeuille.get()));
    if (!style) return echec("sheet not compiled");
    // Released only after success: if compilation fails, the document still belongs to
    // sourceFeuille and is freed once by it.
    sourceFeuille.release();

    std::unique_ptr<xmlDoc, TLibererDocument> doc(xmlReadMemory(
        Document.data(), static_cast<int>(Document.size()), "export.xml", nullptr, XML_PARSE_NONET));
    if (!doc) return echec("document not parsed");

    std::unique_ptr<xsltSecurityPrefs, TLibererSecurite> securite(xsltNewSecurityPrefs());
    if (!securite) return echec("no security preferences");
    // Forbids every file and network access to the transformation, so for example a sheet's
    // document() call on a local file is refused.
    for (xsltSecurityOption o :
         {XSLT_SECPREF_READ_FILE, XSLT_SECPREF_WRITE_FILE, XSLT_SECPREF_CREATE_DIRECTORY,
          XSLT_SECPREF_READ_NETWORK, XSLT_SECPREF_WRITE_NETWORK})
        xsltSetSecurityPrefs(securite.get(), o, xsltSecurityForbid);
    std::unique_ptr<xsltTransformContext, TLibererContexte> contexte(
        xsltNewTransformContext(style.get(), doc.get()));
    // xsltSetCtxtSecurityPrefs returns 0 on success.
    if (!contexte || xsltSetCtxtSecurityPrefs(securite.get(), contexte.get()) != 0)
        return echec("no transformation context");
    std::unique_ptr<xmlDoc, TLibererDocument> resultat(
        xsltApplyStylesheetUser(style.get(), doc.get(), nullptr, nullptr, nullptr, contexte.get()));
    // The context's state is checked as well as the result, so that an error reported during the
    // run fails the call.
    if (!resultat || contexte->state != XSLT_STATE_OK) return echec("transformation failed");

    xmlChar* texte = nullptr;
    int longueur = 0;
    // xsltSaveResultToString returns 0 on success and writes the result as the sheet's xsl:output
    // says. texte is freed with xmlFree on both paths.
    if (xsltSaveResultToString(&texte, &longueur, resultat.get(), style.get()) != 0 || texte == nullptr) {
        xmlFree(texte);
        return echec("result not written");
    }
    Page.assign(reinterpret_cast<const char*>(texte), static_cast<std::size_t>(longueur));
    xmlFree(texte);
    return true;
}

std::string RepondreExport(THttpConnection& Connexion, std::string Document,
                           const std::string& DossierWwwroot) {
    // A document without a shipped sheet goes straight to the XML form, with no journal entry.
    // Only a failed transformation is journaled before falling back.
    if (FormePageDemandee(Connexion) && !FeuilleExport(Document).empty()) {
        std::string page;
        std::string erreur;
        if (TransformerExport(Document, DossierWwwroot, page, erreur)) {
            DefinirTypeContenuReponse(Connexion, kTypeContenuExportPage);
            return page;
        }
        JournaliserServeurHttp("page of an export not made (" + erreur + "): the XML document is answered");
    }
    DefinirTypeContenuReponse(Connexion, kTypeContenuExportXml);
    return Document;
}
