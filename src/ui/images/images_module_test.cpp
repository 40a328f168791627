// Pictures from the translation module: the colour-blind variant's name, the placeholder, the caption's
// position, the transparent painting; and every picture of the module's list loads with its size.
#include "ui/module_francais_essai_test.h"
#include "ui/images/images_module.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "i18n/module_rcc.h"
#include "platform/files/modules.h"

namespace {

// Installs the French module as the program's resource module for the test.
class ModuleImages : public testing::Test {
  protected:
    static void SetUpTestSuite() {
        Module_ = std::make_unique<TModuleRessourcesEssai>();
        ASSERT_TRUE(Module_->Installe());
    }
    static void TearDownTestSuite() { Module_.reset(); }
    void TearDown() override { DefinirModeDaltonien(false); }
    static inline std::unique_ptr<TModuleRessourcesEssai> Module_;
};

TEST_F(ModuleImages, VariantNamesPlaceholderAndCaption) {
    using C = TClasseGraphique;
    DeclarerVarianteDaltonien(C::Png, "Feu");
    struct Cas {
        bool Mode;
        C Classe;
        const char* Nom;
        const char* Ressource;
    };
    for (const Cas& c : {Cas{false, C::Png, "Feu", "Feu"}, Cas{true, C::Png, "Feu", "DaltonienFeu"},
                         Cas{true, C::Png, "Autre", "Autre"}, Cas{true, C::Bitmap, "Feu", "Feu"}}) {
        DefinirModeDaltonien(c.Mode);
        EXPECT_EQ(NomRessourceImage(c.Classe, c.Nom), c.Ressource) << c.Mode << " " << c.Nom;
    }
    EXPECT_TRUE(EstVarianteDaltonien(C::Png, "Feu"));
    EXPECT_FALSE(EstVarianteDaltonien(C::Icone, "Feu"));

    // A name the module lacks, or a type it has not, gives the 2 x 2 placeholder.
    for (C classe : {C::Bitmap, C::Png, C::Icone, C::Jpeg, C::Curseur})
        EXPECT_EQ(ChargerImageRessource(classe, "Absente").size(), QSize(2, 2));
    EXPECT_EQ(ChargerImageRessource(C::Jpeg, "MessageInformationIcone").size(), QSize(2, 2));

    // A caption 50 pixels wide on a 20 x 10 picture starts at x = 10 - 25.
    EXPECT_EQ(PositionCaption(QSize(20, 10), QSize(50, 7)), QPoint(-15, 2));
    EXPECT_EQ(PositionCaption(QSize(21, 11), QSize(5, 3)), QPoint(8, 4));
    QImage image(20, 10, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    EcrireTexteSurImage(
        image, QStringLiteral("WWWWWWWW"), QFont(), 0x0000FF,
        [](const QFont&, const QString& t) { return QSize(6 * static_cast<int>(t.size()), 7); });
    EXPECT_EQ(image.size(), QSize(20, 10));

    QImage bitmap;
    QImage source(4, 1, QImage::Format_RGB32);
    source.fill(Qt::red);
    source.setPixel(1, 0, qRgb(0, 255, 0));
    PeindreSurBitmapTransparent(source, bitmap, 0x00FF00);  // #00FF00
    EXPECT_EQ(qAlpha(bitmap.pixel(1, 0)), 0);
    EXPECT_EQ(bitmap.pixel(0, 0), qRgb(255, 0, 0));
}

TEST_F(ModuleImages, EveryPictureOfTheListLoadsWithItsSize) {
    std::ifstream liste(TV_IMAGES_FR);
    ASSERT_TRUE(liste.good());
    int vues = 0;
    for (std::string ligne; std::getline(liste, ligne);) {
        if (ligne.empty() || ligne[0] == '#') continue;
        std::istringstream s(ligne);
        std::string nom, genre, taille;
        s >> nom >> genre >> taille;
        const auto x = taille.find('x');
        ASSERT_NE(x, std::string::npos) << ligne;
        const QSize attendue(std::stoi(taille.substr(0, x)), std::stoi(taille.substr(x + 1)));
        TClasseGraphique classe = TClasseGraphique::Png;
        for (TClasseGraphique c : {TClasseGraphique::Bitmap, TClasseGraphique::Icone, TClasseGraphique::Png,
                                   TClasseGraphique::Jpeg, TClasseGraphique::Curseur})
            if (genre == TypeRessourceGraphique(c)) classe = c;
        EXPECT_EQ(ChargerImageRessource(classe, nom).size(), attendue) << nom;
        ++vues;
    }
    EXPECT_GT(vues, 0);
}

}  // namespace
