// The content type of a document from its file name's extension (the text after the last "." of the last
// path component, lower-cased):
//   htm html "text/html"        gif "image/gif"       bmp "image/bmp"         jpg jpeg "image/jpeg"
//   tif tiff "image/tiff"       txt "text/plain"      css "text/css"          js "text/javascript"
//   wav "audio/x-wav"           ico "image/x-icon"    wml "text/vnd.wap.wml"  wbmp "image/vnd.wap.wbmp"
//   wmlc "application/vnd.wap.wmlc"   wmlscript "text/vnd.wap.wmlscript"
//   wmlscriptc "application/vnd.wap.wmlscriptc"       pdf "application/pdf"
//   anything else, png and names without extension included: "application/binary"
#pragma once

#include <string>
#include <string_view>

std::string DocumentToContentType(std::string_view NomFichier);

// The extension of the last path component, its "." included ("" when it has none), as it stands.
std::string_view ExtensionFichier(std::string_view NomFichier);
