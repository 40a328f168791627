// Text and path helpers of the HTTP connection: URL decoding, the document path, query values and HTML
// escaping. Texts are bytes (the URL's bytes as they came, the program's single-byte texts).
//
// Paths are POSIX: "/" separates folders and names are compared byte for byte. AbsolutisePath works on
// whole components:
//   ""  "."  ".."        -> ""              a final "/." is removed first ("/a/." -> "/a")
//   "/"  "/."            -> "/"
//   "/a/./b"             -> "/a/b"          each "." component goes
//   "/a/b/../c"          -> "/a/c"          each ".." component takes the one before it with it
//   "/../a"              -> "/a"            a ".." right after the root takes only itself
//   "/a//b/"             -> "/a//b/"        empty components and a final "/" stay
// A component that only holds dots besides "." and ".." ("...", "..b") is an ordinary name; the
// connection's refusal rule catches it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

// Every "%" followed by at least two more characters is replaced by the byte that those two characters give
// in hexadecimal, read up to the first character that is not a hexadecimal digit ("%4z" gives byte 4, "%zz"
// byte 0); the three characters are consumed. A "%" with fewer than two characters after it stays, with
// them. "+" is not changed.
std::string UrlDecode(std::string_view Url);

// "/" -> "\" and "\" -> "/", every one.
std::string UnixPathToDosPath(std::string_view Chemin);
std::string DosPathToUnixPath(std::string_view Chemin);

// The path with its "." and ".." components resolved, as the header comment shows; never above the root.
std::string AbsolutisePath(std::string_view Chemin);

// True when the path (a final "/" removed) names an existing directory.
bool DirExists(const std::string& Chemin);

// Texte is a sequence of name=value pairs separated by "&". The first pair whose name equals Nom without
// regard to ASCII case gives Valeur, decoded: "%" and two hexadecimal digits become that byte, "+" a blank
// (a "%" not followed by two hexadecimal digits stays). False with an empty Valeur when no pair has the
// name.
bool ExtractURLEncodedValue(std::string_view Texte, std::string_view Nom, std::string& Valeur);

// The CP1252 text whose UTF-8 form is Texte: a query value as a browser sends an address typed or pasted
// with accented letters. Nothing when Texte holds no byte past ASCII (it reads the same in both), when it is
// not well-formed UTF-8 (a stray or missing continuation byte, an overlong form, a surrogate, a code point
// past U+10FFFF), or when one of its characters has no CP1252 byte (never a "?" in its place).
std::optional<std::string> LectureUtf8EnCp1252(std::string_view Texte);

// Texte escaped for HTML: "<" "&lt;", ">" "&gt;", "&" "&amp;", '"' "&#34;", "'" "&#39;", a tab "&nbsp;", a
// line feed stays and is followed by "<BR>", each blank of a run after its first "&nbsp;", and each byte of
// 160 or more the entity name of that Latin-1 character ("&eacute;" for 233) from the program's HTML
// entity table. Other bytes are copied.
std::string TextToHtmlText(std::string_view Texte);

// ASCII case helpers of the HTTP layer.
std::string MinusculesAscii(std::string_view Texte);
bool EgalSansCasse(std::string_view A, std::string_view B);
// True when Texte begins with Prefixe, without regard to ASCII case.
bool CommenceSansCasse(std::string_view Texte, std::string_view Prefixe);
