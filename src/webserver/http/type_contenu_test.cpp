/*
 * Checks DocumentToContentType against every table entry, mixed-case names, unknown extensions and
 * names without one, then ExtensionFichier's own result.
 */
#include "webserver/http/type_contenu.h"

#include <gtest/gtest.h>

namespace {

TEST(TypeContenu, ParExtension) {
    // Only the text after the last dot counts, so "a.tar.txt" is text/plain; a dot in a directory
    // ("/w.d/sans") or a trailing dot ("/w/a.") gives the fallback.
    const std::pair<const char*, const char*> cas[] = {
        {"/w/a.htm", "text/html"},
        {"/w/a.HTML", "text/html"},
        {"a.gif", "image/gif"},
        {"a.bmp", "image/bmp"},
        {"a.jpg", "image/jpeg"},
        {"a.jpeg", "image/jpeg"},
        {"a.tif", "image/tiff"},
        {"a.tiff", "image/tiff"},
        {"a.txt", "text/plain"},
        {"a.css", "text/css"},
        {"a.Js", "text/javascript"},
        {"a.wav", "audio/x-wav"},
        {"a.ico", "image/x-icon"},
        {"a.wml", "text/vnd.wap.wml"},
        {"a.wbmp", "image/vnd.wap.wbmp"},
        {"a.wmlc", "application/vnd.wap.wmlc"},
        {"a.wmlscript", "text/vnd.wap.wmlscript"},
        {"a.wmlscriptc", "application/vnd.wap.wmlscriptc"},
        {"a.pdf", "application/pdf"},
        {"a.png", "application/binary"},
        {"a.xsl", "application/binary"},
        {"a.cur", "application/binary"},
        {"/w/sans", "application/binary"},
        {"/w.d/sans", "application/binary"},
        {"/w/a.tar.txt", "text/plain"},
        {"/w/a.", "application/binary"},
    };
    for (const auto& [nom, type] : cas)
        EXPECT_EQ(DocumentToContentType(nom), type) << nom;
    // ExtensionFichier keeps the dot and the original case, and ignores a dot that is only in a
    // directory name.
    EXPECT_EQ(ExtensionFichier("/a.b/c"), "");
    EXPECT_EQ(ExtensionFichier("/a/c.JS"), ".JS");
}

}  // namespace
