// The two forms of a direct export (export_direct.h): the XML document for programs, and for a browser the
// HTML page that the document's shipped XSL sheet makes of it, transformed here on the server (libxslt), so
// that no browser has to run XSLT itself and the data reach the page as text only.
//
// Which form (FormePageDemandee): the URL parameter "format" decides when it is given ("html": the page,
// "xml": the document, compared without regard to case); otherwise the page when the request's Accept header
// names text/html (a browser navigating to the export), the document otherwise (a program sending */*, an
// XML type or no Accept at all).
//
// FeuilleExport(document): the base name of the sheet that the document's xml-stylesheet instruction names,
// when it is one of the four shipped sheets ("enseignant", "diplome", "salle", "etudiant"); empty for any
// other document (kind 5, the ERREUR document), which has no page form.
//
// TransformerExport(document, folder, page): parses the document (no network access, no entity
// substitution, its DTD read but not validated), applies the sheet <folder>/xsl/<name>.xsl with every file
// and network access of the transformation forbidden, and serializes the result as the sheet's output says
// (HTML, ISO-8859-1). False, with the parser's or the processor's first message in Erreur and Page left
// empty, when the document has no shipped sheet or cannot be parsed, the sheet cannot be read or the
// transformation fails.
//
// RepondreExport(connection, document, folder): the text to answer for an export and the answer's
// Content-Type (DefinirTypeContenuReponse, service_web.h): the page ("text/html; charset=ISO-8859-1") when
// it is asked for and the transformation succeeds, else the document itself ("application/xml;
// charset=ISO-8859-1"); a failed transformation is journaled (JournaliserServeurHttp).
//
// Main thread only (the XML library's error handlers are set for the duration of a call).
#pragma once

#include <string>

class THttpConnection;

inline constexpr const char* kTypeContenuExportXml = "application/xml; charset=ISO-8859-1";
inline constexpr const char* kTypeContenuExportPage = "text/html; charset=ISO-8859-1";

bool FormePageDemandee(const THttpConnection& Connexion);
std::string FeuilleExport(const std::string& Document);
bool TransformerExport(const std::string& Document, const std::string& DossierWwwroot, std::string& Page,
                       std::string& Erreur);
std::string RepondreExport(THttpConnection& Connexion, std::string Document,
                           const std::string& DossierWwwroot);
