// Enable propagation over a widget tree, one table: a container holding a panel holding an edit; a child
// disabled on its own; a child container that relays to its own children; then real nested group boxes,
// whose relay runs once per change.
#include "ui/controls/transmetteur_activation.h"

#include <gtest/gtest.h>

#include <QEvent>
#include <QLineEdit>
#include <QWidget>

#include "ui/controls/cases/groupe_box.h"

namespace {

// A container owning a relay and relaying from its enabled handling, as the toolkit's title bands and group
// boxes do.
class ConteneurRelais : public QWidget, public IKSActivation {
  public:
    explicit ConteneurRelais(QWidget* Parent = nullptr) : QWidget(Parent), Relais(this) {}
    TSurActivation GetSurActivation() const override { return Relais.SurActivation; }
    void SetSurActivation(TSurActivation Valeur) override { Relais.SurActivation = std::move(Valeur); }
    void TransmettreActivation(bool Actif) override {
        ++Transmissions;
        Relais.TransmettreActivation(Actif);
    }
    void DefinirActif(bool Actif) { setEnabled(Actif); }
    void changeEvent(QEvent* Evenement) override {
        if (Evenement->type() == QEvent::EnabledChange) TransmettreActivation(isEnabled());
        QWidget::changeEvent(Evenement);
    }
    TKSTransmetteurActivation Relais;
    int Transmissions = 0;
};

TEST(TransmetteurActivation, EnableRelay) {
    enum class Cas {
        DisablingReachesTheEdit,
        EnablingEnablesAChildDisabledAlone,
        SurActivationOnEnablingOnly,
        AChildRelayHandlesItsOwnChildren,
        ExcludedChildrenStay
    };
    for (Cas cas : {Cas::DisablingReachesTheEdit, Cas::EnablingEnablesAChildDisabledAlone,
                    Cas::SurActivationOnEnablingOnly, Cas::AChildRelayHandlesItsOwnChildren,
                    Cas::ExcludedChildrenStay}) {
        SCOPED_TRACE(static_cast<int>(cas));
        ConteneurRelais boite;
        auto* panel = new QWidget(&boite);
        auto* edit = new QLineEdit(panel);
        auto* seul = new QLineEdit(&boite);
        auto* sousBoite = new ConteneurRelais(&boite);
        auto* sousEdit = new QLineEdit(sousBoite);
        int activations = 0;
        QWidget* emetteur = nullptr;
        boite.SetSurActivation([&](QWidget* e) {
            ++activations;
            emetteur = e;
        });
        switch (cas) {
            case Cas::DisablingReachesTheEdit:
                boite.DefinirActif(false);
                // Each is disabled on its own account, not only through its parent.
                EXPECT_TRUE(panel->testAttribute(Qt::WA_ForceDisabled));
                EXPECT_TRUE(edit->testAttribute(Qt::WA_ForceDisabled));
                EXPECT_FALSE(edit->isEnabled());
                break;
            case Cas::EnablingEnablesAChildDisabledAlone:
                seul->setEnabled(false);
                boite.DefinirActif(false);
                boite.DefinirActif(true);
                EXPECT_TRUE(seul->isEnabled());
                EXPECT_TRUE(edit->isEnabled());
                EXPECT_TRUE(panel->isEnabled());
                break;
            case Cas::SurActivationOnEnablingOnly:
                boite.DefinirActif(false);
                EXPECT_EQ(activations, 0);
                boite.DefinirActif(true);
                EXPECT_EQ(activations, 1);
                EXPECT_EQ(emetteur, &boite);
                break;
            case Cas::AChildRelayHandlesItsOwnChildren:
                boite.DefinirActif(false);
                EXPECT_EQ(sousBoite->Transmissions, 1);
                EXPECT_TRUE(sousEdit->testAttribute(Qt::WA_ForceDisabled));
                boite.DefinirActif(true);
                EXPECT_EQ(sousBoite->Transmissions, 2);
                EXPECT_TRUE(sousEdit->isEnabled());
                break;
            case Cas::ExcludedChildrenStay:
                seul->setEnabled(false);
                TKSTransmetteurActivation::Propager(&boite, true, {seul});
                EXPECT_FALSE(seul->isEnabled());
                EXPECT_TRUE(edit->isEnabled());
                break;
        }
    }
}

// A group box inside a group box: disabling and enabling the outer one relays once into the inner one, whose
// SurActivation is called once on enabling.
TEST(TransmetteurActivation, NestedGroupBoxesRelayOnce) {
    TKSCustomGroupBox exterieure;
    auto* interieure = new TKSCustomGroupBox(&exterieure);
    auto* edit = new QLineEdit(interieure);
    int activationsInterieures = 0;
    interieure->SetSurActivation([&](QWidget*) { ++activationsInterieures; });
    exterieure.setEnabled(false);
    EXPECT_FALSE(edit->isEnabled());
    EXPECT_TRUE(edit->testAttribute(Qt::WA_ForceDisabled));
    EXPECT_EQ(activationsInterieures, 0);
    exterieure.setEnabled(true);
    EXPECT_TRUE(edit->isEnabled());
    EXPECT_EQ(activationsInterieures, 1);
}

}  // namespace
