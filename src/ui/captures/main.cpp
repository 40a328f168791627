// Writes pictures of the toolkit's screens for looking at (never compared by the tests: fonts differ between
// machines): build/<dir>/captures/ next to build/<dir>/bin/captures, or the folder given as argument.
//   jeux_couleurs.png       the 21 colour sets, one row each, colour 0 to 6 from left to right;
//   skin_jeu_<n>.png        the skin package's pictures recoloured to sets 3, 0 and 17;
//   panneaux_arrondis.png   rounded panels: default corners, all four, one, outlined, disabled, skinned.
#include <QApplication>
#include <QDir>
#include <QImage>
#include <QPainter>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>

#include "platform/application_plateforme.h"
#include "ui/application_fenetree.h"
#include "ui/controls/dessin.h"
#include "ui/controls/panel_arrondi.h"
#include "ui/controls/skin_panel_arrondi.h"
#include "ui/skin/paquet_skin.h"
#include "ui/skin/skin_data.h"

namespace {

bool Ecrire(const QImage& Image, const QString& Chemin) {
    if (!Image.save(Chemin, "PNG")) {
        std::fprintf(stderr,
                     "captures: impossible d'\xC3\xA9"
                     "crire %s\n",
                     Chemin.toLocal8Bit().constData());
        return false;
    }
    return true;
}

QImage JeuxCouleurs() {
    const int cote = 24;
    QImage image(7 * cote, kNombreJeuxPredefinis * cote, QImage::Format_RGB32);
    QPainter p(&image);
    for (int j = 0; j < kNombreJeuxPredefinis; ++j)
        for (int k = 0; k < 7; ++k)
            p.fillRect(k * cote, j * cote, cote, cote,
                       CouleurQt(JeuPredefini(j)[static_cast<std::size_t>(k)]));
    return image;
}

QImage ImagesDuSkin(const TKSbsSkinData& Skin) {
    int largeur = 0, hauteur = 4;
    for (const QImage& i : Skin.Images) {
        largeur = std::max(largeur, i.width() + 8);
        hauteur += i.height() + 4;
    }
    QImage image(std::max(largeur, 8), hauteur, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    int y = 4;
    for (const QImage& i : Skin.Images) {
        p.drawImage(4, y, i);
        y += i.height() + 4;
    }
    return image;
}

QImage PanneauxArrondis(TKSbsSkinData& Skin) {
    QWidget fond;
    fond.resize(6 * 90 + 10, 80);
    QPalette palette = fond.palette();
    palette.setColor(fond.backgroundRole(), Qt::white);
    fond.setPalette(palette);
    fond.setAutoFillBackground(true);
    using K = TCoinsArrondisKind;
    const TCoinsArrondis coins[] = {kCoinsArrondisParDefaut, TCoinsArrondis(0x0F),
                                    TCoinsArrondis{K::akHautDroit}, TCoinsArrondis(0x0F),
                                    TCoinsArrondis(0x0F)};
    for (int i = 0; i < 5; ++i) {
        auto* panel = new TKSPanelArrondi(&fond);
        panel->setGeometry(10 + i * 90, 10, 80, 60);
        QPalette p = panel->palette();
        p.setColor(panel->backgroundRole(), CouleurQt(JeuPredefini(3)[1]));
        panel->setPalette(p);
        panel->setAutoFillBackground(false);
        panel->Arrondi().SetCoinsArrondis(coins[i]);
        if (i >= 3) {
            panel->Arrondi().SetBordure(true);
            panel->Arrondi().SetLargeurBordure(2);
            panel->Arrondi().CouleurBordure().SetCouleurActive(JeuPredefini(3)[5]);
        }
        if (i == 4) panel->setEnabled(false);
    }
    auto* skinne = new TKSSkinPanelArrondi(&fond);
    skinne->setGeometry(10 + 5 * 90, 10, 80, 60);
    skinne->Arrondi().SetBordure(true);
    skinne->SetKSSkinData(&Skin);
    QImage image(fond.size(), QImage::Format_RGB32);
    fond.render(&image);
    return image;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    plateforme::TApplicationPlateforme::Creer(argc, argv, &CreerApplicationFenetree);
    const QString programme = QCoreApplication::applicationDirPath();
    const QString dossier =
        argc > 1 ? QString::fromLocal8Bit(argv[1]) : programme + QStringLiteral("/../captures");
    if (!QDir().mkpath(dossier)) return 1;
    bool ok = Ecrire(JeuxCouleurs(), dossier + "/jeux_couleurs.png");

    TKSbsSkinData skin;
    std::ifstream f((programme + "/" + kFichierSkin).toStdString(), std::ios::binary);
    const std::string octets((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    ChargerPaquetSkin(octets, skin, [](const std::string& l) { std::fprintf(stderr, "%s\n", l.c_str()); });
    for (int jeu : {3, 0, 17}) {
        skin.SetSkinJeuxCouleurs(JeuPredefini(jeu));
        ok = Ecrire(ImagesDuSkin(skin), dossier + QStringLiteral("/skin_jeu_%1.png").arg(jeu)) && ok;
    }
    skin.SetSkinJeuxCouleurs(JeuPredefini(3));
    ok = Ecrire(PanneauxArrondis(skin), dossier + "/panneaux_arrondis.png") && ok;
    return ok ? 0 : 1;
}
