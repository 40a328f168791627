/*
 * Builds the integration frame: a title band from DebuterFicheParametres, a wrapped explanation,
 * then for each of the four page kinds a check box above its read-only example address. The model
 * first copies the stored direct-page flags into the server. Each box then starts from PageDirecte
 * of its kind, and its example is enabled only when it is checked. Each box's OnClick calls
 * ModifierCheckBoxPourLes with its kind, which updates the example and passes the new flag to the
 * model.
 */
#include "app/admin/parametres/fiche_parametres_integration.h"

#include <QLabel>
#include <QVBoxLayout>

#include "app/admin/parametres/disposition_parametres.h"
#include "app/admin/parametres/modele_parametres_http.h"
#include "app/admin/parametres/textes_parametres.h"
#include "ui/controls/cases/cases_a_cocher.h"
#include "ui/controls/panel_titre.h"
#include "ui/controls/skinnes/controles_skin.h"
#include "ui/texte_qt.h"

namespace {

// Text keys indexed by kind minus one: kind 1 is teachers and kind 4 is rooms, so
// CheckBoxPourLes[3] reads "... " followed by the rooms text.
constexpr std::array<const char*, 4> kClesPourLes = {
    "EcrHttpParametresPourLesEnseignants", "EcrHttpParametresPourLesEtudiants",
    "EcrHttpParametresPourLesDiplomes", "EcrHttpParametresPourLesSalles"};

}  // namespace

TFicheParametresHttpIntegration::TFicheParametresHttpIntegration(QWidget* Parent, TFicheServeurHttp& Serveur,
                                                                 TKSbsSkinData* SkinData)
    : TKSSkinFrame(Parent, SkinData), modele_(std::make_unique<TModeleParametresHttp>(Serveur)) {
    QVBoxLayout* colonne = DebuterFicheParametres(*this, QStringLiteral("FicheParametresHttpIntegration"), 6,
                                                  PanelTitre, QStringLiteral("PanelTitre"),
                                                  TexteParametres("EcrHttpParametresIntegrationKRN"),
                                                  QStringLiteral("MFicheHttpParametresIntegration"));
    auto* corps = new QVBoxLayout();
    corps->setContentsMargins(8, 0, 8, 0);
    corps->setSpacing(4);
    Labelutiliselesemploisdutemps =
        new QLabel(TexteParametres("EcrHttpParametresIntegrerDansAutreSite"), this);
    Labelutiliselesemploisdutemps->setWordWrap(true);
    corps->addWidget(Labelutiliselesemploisdutemps);
    // Done before the loop, so the boxes and examples read the flags after they have been copied.
    modele_->CopierPagesDirectes();
    for (int genre = 1; genre <= 4; ++genre) {
        const auto u = static_cast<std::size_t>(genre - 1);
        CheckBoxPourLes[u] = new TKSSkinCheckBox(this);
        CheckBoxPourLes[u]->setObjectName(QStringLiteral("CheckBoxPourLes%1").arg(genre));
        CheckBoxPourLes[u]->SetCaption(QStringLiteral("... ") + TexteParametres(kClesPourLes[u]));
        CheckBoxPourLes[u]->AffecterCocheSansNotification(modele_->PageDirecte(genre));
        // The kind is captured by value, so each box reports its own kind, 1 to 4.
        CheckBoxPourLes[u]->OnClick = [this, genre](QWidget*) { ModifierCheckBoxPourLes(genre); };
        PlacerCase(*CheckBoxPourLes[u]);
        EditAdresseKrn[u] = new TKSbsSkinEdit(this);
        EditAdresseKrn[u]->setObjectName(QStringLiteral("EditAdresseKrn%1").arg(genre));
        EditAdresseKrn[u]->setReadOnly(true);
        EditAdresseKrn[u]->setText(TexteQtCp1252(TModeleParametresHttp::AdresseExemple(genre)));
        EditAdresseKrn[u]->setEnabled(modele_->PageDirecte(genre));
        corps->addSpacing(4);
        corps->addWidget(CheckBoxPourLes[u]);
        corps->addWidget(EditAdresseKrn[u]);
    }
    colonne->addLayout(corps);
    colonne->addStretch(1);
}

TFicheParametresHttpIntegration::~TFicheParametresHttpIntegration() = default;

void TFicheParametresHttpIntegration::ModifierCheckBoxPourLes(int Genre) {
    // A kind outside 1 to 4 changes nothing, since it would otherwise index past the four-element
    // arrays.
    if (Genre < 1 || Genre > 4) return;
    const auto u = static_cast<std::size_t>(Genre - 1);
    const bool coche = CheckBoxPourLes[u]->Checked();
    EditAdresseKrn[u]->setEnabled(coche);
    modele_->ChangerPageDirecte(Genre, coche);
}
