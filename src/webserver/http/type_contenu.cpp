/*
 * Finds a document's content type by taking the extension with ExtensionFichier, dropping its dot,
 * lower-casing it and searching a fixed table in order, with a fallback for anything not found.
 */
#include "webserver/http/type_contenu.h"

#include <utility>

#include "webserver/http/outils_http.h"

std::string_view ExtensionFichier(std::string_view NomFichier) {
    const std::size_t point = NomFichier.rfind('.');
    const std::size_t barre = NomFichier.rfind('/');
    // A dot before the last slash belongs to a directory name, so "/w.d/sans" has no extension; a
    // name ending in "." still yields "." here.
    if (point == std::string_view::npos || (barre != std::string_view::npos && point < barre)) return {};
    return NomFichier.substr(point);
}

std::string DocumentToContentType(std::string_view NomFichier) {
    static const std::pair<std::string_view, std::string_view> kTypes[] = {
        {"htm", "text/html"},
        {"html", "text/html"},
        {"gif", "image/gif"},
        {"bmp", "image/bmp"},
        {"jpg", "image/jpeg"},
        {"jpeg", "image/jpeg"},
        {"tif", "image/tiff"},
        {"tiff", "image/tiff"},
        {"txt", "text/plain"},
        {"css", "text/css"},
        {"js", "text/javascript"},
        {"wav", "audio/x-wav"},
        {"ico", "image/x-icon"},
        {"wml", "text/vnd.wap.wml"},
        {"wbmp", "image/vnd.wap.wbmp"},
        {"wmlc", "application/vnd.wap.wmlc"},
        {"wmlscript", "text/vnd.wap.wmlscript"},
        {"wmlscriptc", "application/vnd.wap.wmlscriptc"},
        {"pdf", "application/pdf"},
    };
    std::string_view extension = ExtensionFichier(NomFichier);
    // The table keys have no dot; for "/w/a." the extension "." becomes empty and matches no
    // entry.
    if (!extension.empty()) extension.remove_prefix(1);
    // Lower-cased so that "a.HTML" and "a.Js" find their entries.
    const std::string minuscules = MinusculesAscii(extension);
    for (const auto& [ext, type] : kTypes)
        if (minuscules == ext) return std::string(type);
    // Reached for an unknown extension, an empty one or a name without any.
    return "application/binary";
}
