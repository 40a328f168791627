// The skin package: the shipped one reads with the entries the controls use; damaged, cut or inconsistent
// packages (built here with the resource compiler) leave the skin unskinned or the entry absent, with one
// journal line each, never an exception.
#include "ui/skin/paquet_skin.h"

#include <gtest/gtest.h>

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImage>
#include <QProcess>
#include <QTemporaryDir>

#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include "platform/attente_test.h"
#include "ui/skin/skin_data.h"

namespace {

// A file that cannot be opened gives an empty string, which ChargerPaquetSkin refuses.
std::string LireFichierPaquet(const std::string& Chemin) {
    std::ifstream f(Chemin, std::ios::binary);
    return std::string((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
}

// A solid picture of #C9CC66, colour 3 of the reference set, encoded as BMP bytes.
QByteArray Bmp(int Largeur, int Hauteur) {
    QImage image(Largeur, Hauteur, QImage::Format_RGB32);
    image.fill(QColor(0xC9, 0xCC, 0x66));
    QByteArray octets;
    QBuffer b(&octets);
    b.open(QIODevice::WriteOnly);
    image.save(&b, "BMP");
    return octets;
}

// A package from an index and pictures (name -> bytes), through the resource compiler; nullptr index: none.
std::string Paquet(const char* Index, const std::map<std::string, QByteArray>& Images) {
    // The directory and its files are removed when it goes out of scope; the package bytes are
    // read before that.
    QTemporaryDir dossier;
    std::string qrc = "<!DOCTYPE RCC><RCC version=\"1.0\">";
    if (Index != nullptr) {
        QFile f(dossier.filePath("INDEX"));
        f.open(QIODevice::WriteOnly);
        f.write(Index);
        // Prefix "/SKIN" and alias "INDEX" give the resource that ChargerPaquetSkin looks up as
        // "SKIN"/"INDEX"; pictures land likewise in "BITMAP" under their alias.
        qrc += "<qresource prefix=\"/SKIN\"><file alias=\"INDEX\">INDEX</file></qresource>";
    }
    qrc += "<qresource prefix=\"/BITMAP\">";
    for (const auto& [nom, octets] : Images) {
        // The file on disk is named img_<name>; only the alias reaches the package.
        QFile f(dossier.filePath(QString::fromStdString("img_" + nom)));
        f.open(QIODevice::WriteOnly);
        f.write(octets);
        qrc += "<file alias=\"" + nom + "\">img_" + nom + "</file>";
    }
    qrc += "</qresource></RCC>";
    QFile q(dossier.filePath("p.qrc"));
    q.open(QIODevice::WriteOnly);
    q.write(qrc.data(), static_cast<qint64>(qrc.size()));
    q.close();
    QProcess rcc;
    rcc.start(QStringLiteral(TV_RCC),
              {"--binary", "--output", dossier.filePath("p.skn"), dossier.filePath("p.qrc")});
    // EXPECT rather than ASSERT: gtest's ASSERT macros can be used only in functions returning
    // void.
    EXPECT_TRUE(rcc.waitForFinished(attente_essais::kPlafondMs));
    EXPECT_EQ(rcc.exitCode(), 0) << rcc.readAllStandardError().toStdString();
    return LireFichierPaquet(dossier.filePath("p.skn").toStdString());
}

TEST(PaquetSkin, TheShippedPackageHoldsTheControlEntries) {
    TKSbsSkinData skin;
    std::vector<std::string> journal;
    ASSERT_TRUE(ChargerPaquetSkin(LireFichierPaquet(TV_SKIN), skin,
                                  [&](const std::string& l) { journal.push_back(l); }));
    // The streamed message is evaluated only on failure, so front() is read only from a non-empty
    // journal.
    EXPECT_TRUE(journal.empty()) << journal.front();
    for (const char* entree : {"button", "gauge", "hscrollbar", "vscrollbar"})
        EXPECT_GE(skin.IndexEntree(entree), 0) << entree;
    EXPECT_EQ(skin.IndexEntree("absente"), -1);
    const TEntreeSkin& bouton = skin.Entrees[static_cast<std::size_t>(skin.IndexEntree("button"))];
    ASSERT_EQ(bouton.Etats.size(), 4u);
    // State 2, the pressed one for a button, starts at x 150, two 75-pixel widths in.
    EXPECT_EQ(bouton.Etats[2], QRect(150, 0, 75, 26));
    // Its pictures are drawn in the reference set: recolouring reaches them.
    skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    const QImage avant = skin.Images[0];
    skin.SetSkinJeuxCouleurs(JeuPredefini(17));
    EXPECT_NE(skin.Images[0], avant);
}

TEST(PaquetSkin, DamagedPackagesAreRefusedWithOneLineEach) {
    // Two 10 x 5 states side by side filling a 20 x 5 picture: the package that must read without
    // refusal.
    const std::string bon = Paquet("button b 0 0 10 5 10 0 10 5\n", {{"b", Bmp(20, 5)}});
    struct Cas {
        const char* Nom;
        std::string Octets;
        bool Lu;
        std::vector<std::string> Entrees;
        std::size_t Lignes;
    };
    // Each case: name, package bytes, expected answer, names of the kept entries, count of journal
    // lines. In "line that does not parse" the x token, the three numbers and the bare name give
    // three lines and the comment none; "huge numbers" fits a long long and fails only the bounds
    // check.
    const std::vector<Cas> cas = {
        {"good", bon, true, {"button"}, 0},
        {"empty", std::string(), false, {}, 1},
        {"cut", bon.substr(0, bon.size() / 2), false, {}, 1},
        {"header only", bon.substr(0, 20), false, {}, 1},
        {"no index", Paquet(nullptr, {{"b", Bmp(20, 5)}}), false, {}, 1},
        {"missing picture",
         Paquet("button absente 0 0 1 1\ngauge b 0 0 20 5\n", {{"b", Bmp(20, 5)}}),
         true,
         {"gauge"},
         1},
        {"picture that does not decode",
         Paquet("button b 0 0 1 1\n", {{"b", QByteArray("BM not a bitmap")}}),
         true,
         {},
         1},
        {"rectangle outside",
         Paquet("button b 15 0 10 5\ngauge b 0 0 20 5\n", {{"b", Bmp(20, 5)}}),
         true,
         {"gauge"},
         1},
        {"empty rectangle and negative offset",
         Paquet("button b 0 0 0 5\ngauge b -1 0 2 2\nvscrollbar b 0 0 1 1\n", {{"b", Bmp(20, 5)}}),
         true,
         {"vscrollbar"},
         2},
        {"line that does not parse",
         Paquet("button b 0 0 x 5\ngauge b 0 0 1\nhscrollbar\n# comment\n", {{"b", Bmp(2, 2)}}),
         true,
         {},
         3},
        {"huge numbers", Paquet("button b 0 0 99999999999 5\n", {{"b", Bmp(2, 2)}}), true, {}, 1},
    };
    // A fresh skin per case, so no case sees the pictures or entries of another.
    for (const Cas& c : cas) {
        TKSbsSkinData skin;
        std::vector<std::string> journal;
        EXPECT_EQ(ChargerPaquetSkin(c.Octets, skin, [&](const std::string& l) { journal.push_back(l); }),
                  c.Lu)
            << c.Nom;
        std::vector<std::string> entrees;
        for (const TEntreeSkin& e : skin.Entrees)
            entrees.push_back(e.Nom);
        EXPECT_EQ(entrees, c.Entrees) << c.Nom;
        EXPECT_EQ(journal.size(), c.Lignes) << c.Nom;
        if (!c.Lu) {
            // An unread package must leave the pictures empty as well, not only the entries.
            EXPECT_TRUE(skin.Images.empty()) << c.Nom;
        }
    }
}

}  // namespace
