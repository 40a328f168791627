/*
 * Checks dumps byte for byte with three classes. TNoeudTest has one field and traceable children;
 * TPorteur answers ITracable through a companion; TLanceur throws from its properties. TNoeudTest
 * writes its Nom as a property and, with Detail, a "detail" line, then dumps each child through
 * TracerObjet, which passes over children that are not traceable.
 */
#include "foundation/trace/tracable.h"

#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "foundation/trace/traceur_par_defaut.h"

namespace {

// A traceable object with one field and traceable contents.
class TNoeudTest : public TCustomTracable {
    TV_DECLARER_CLASSE(TNoeudTest)

    explicit TNoeudTest(std::string nom) : nom_(std::move(nom)) {}

    std::string TracerProprietes(TCustomTraceur* Traceur) override {
        // Traceur is never nullptr here: the tests pass one, and TracerBlocObjet replaces nullptr
        // with the default tracer.
        return Traceur->TracerValeur("Nom", nom_);
    }
    std::string TracerContenu(bool Detail, TCustomTraceur* Traceur) override {
        std::string texte;
        if (Detail) texte += Traceur->TracerLigne("detail");
        for (auto& enfant : Enfants)
            texte += TracerObjet(enfant.get(), Detail, Traceur);
        return texte;
    }
    // Uses the default tracer, and only while this object's trace is on.
    std::string TexteTrace() override { return GetTraceActive() ? Tracer(false, nullptr) : std::string(); }

    std::vector<std::unique_ptr<TObject>> Enfants;
    bool Lancer = false;

  private:
    std::string nom_;
};
TV_DEFINIR_CLASSE(TNoeudTest, TCustomTracable)

// An object whose base is another class, traced through a companion.
class TPorteur : public TObjetInterfacable, public ITracable {
    TV_DECLARER_CLASSE(TPorteur)

    TPorteur() : compagnon_(std::make_unique<TCustomTracable>(this)) {}

    // The switch is kept in the companion, so turning it off through the carrier is seen by the
    // companion too.
    bool GetTraceActive() override { return compagnon_->GetTraceActive(); }
    void SetTraceActive(bool Valeur) override { compagnon_->SetTraceActive(Valeur); }
    std::string TracerProprietes(TCustomTraceur* Traceur) override {
        return Traceur->TracerValeur("Porte", "oui");
    }
    std::string TracerContenu(bool, TCustomTraceur*) override { return {}; }
    std::string Tracer(bool Detail, TCustomTraceur* Traceur) override {
        return TracerBlocObjet(*this, ClassName(), Detail, Traceur);
    }
    std::string TexteTrace() override { return {}; }
    bool GetInterface(const TGUID& iid, void** out) override {
        // The companion was created with this object as controller, so querying the companion for
        // ITracable gives back this object.
        return OffrirInterface<ITracable>(this, iid, out) || TObjetInterfacable::GetInterface(iid, out);
    }
    TCustomTracable& Compagnon() { return *compagnon_; }

  private:
    std::unique_ptr<TCustomTracable> compagnon_;
};
TV_DEFINIR_CLASSE(TPorteur, TObjetInterfacable)

class TLanceur : public TCustomTracable {
  public:
    // Throws after TracerBlocObjet has raised the level, so the level is never lowered again.
    std::string TracerProprietes(TCustomTraceur*) override { throw std::runtime_error("panne"); }
};

TEST(Tracable, DumpsNestTheClassNameFieldsAndContentsByteForByte) {
    TNoeudTest racine("r");
    racine.Enfants.push_back(std::make_unique<TNoeudTest>("e1"));
    racine.Enfants.push_back(std::make_unique<TObject>());  // not traceable: passed over
    racine.Enfants.push_back(std::make_unique<TNoeudTest>("e2"));
    TCustomTraceur t;
    // Each line gets the prefix "[ %5d ] " with the running counter.
    t.AvecCompteur = true;
    const std::string attendu =
        "[     1 ] TNoeudTest\r\n"
        "[     2 ]   Nom = r\r\n"
        "[     3 ]   detail\r\n"
        "[     4 ]   TNoeudTest\r\n"
        "[     5 ]     Nom = e1\r\n"
        "[     6 ]     detail\r\n"
        "[     7 ]   TNoeudTest\r\n"
        "[     8 ]     Nom = e2\r\n"
        "[     9 ]     detail\r\n";
    EXPECT_EQ(racine.Tracer(true, &t), attendu);
    // After a full dump, the level is back where it started.
    EXPECT_EQ(t.Niveau(), 0);
    // The counter carries on across dumps: 9 lines came before, so this opening line is 10. The 22
    // characters are the 10-character prefix, "TNoeudTest" and CR LF.
    EXPECT_EQ(racine.Tracer(false, &t).substr(0, 22), "[    10 ] TNoeudTest\r\n");
}

TEST(Tracable, ADumpWhoseTraceIsOffIsEmptyAndSkipsItsContents) {
    TNoeudTest racine("r");
    racine.Enfants.push_back(std::make_unique<TNoeudTest>("e1"));
    static_cast<TNoeudTest*>(racine.Enfants[0].get())->SetTraceActive(false);
    TCustomTraceur t;
    // The child whose trace is off leaves no line at all, while its parent still dumps its own
    // lines.
    EXPECT_EQ(racine.Tracer(false, &t), "TNoeudTest\r\n  Nom = r\r\n");
    racine.SetTraceActive(false);
    EXPECT_EQ(racine.Tracer(false, &t), "");
    EXPECT_EQ(racine.TexteTrace(), "");
    // Only the first dump's two lines were counted; dumps that are switched off write nothing.
    EXPECT_EQ(t.Compteur(), 2);
}

TEST(Tracable, WithoutATracerTheDefaultTracerIsUsed) {
    TNoeudTest n("n");
    TCustomTraceur* defaut = TraceurParDefaut();
    const int32_t avant = defaut->Compteur();
    EXPECT_EQ(n.TexteTrace(), "TNoeudTest\r\n  Nom = n\r\n");
    // TexteTrace goes through the default tracer, which counts its two lines.
    EXPECT_EQ(defaut->Compteur(), avant + 2);
}

TEST(Tracable, TracerObjetAnswersEmptyForWhatIsNotTraceable) {
    TCustomTraceur t;
    TObject simple;
    TObjetInterfacable interfacable;
    EXPECT_EQ(TCustomTracable::TracerObjet(&simple, true, &t), "");
    EXPECT_EQ(TCustomTracable::TracerObjet(&interfacable, true, &t), "");
    EXPECT_EQ(TCustomTracable::TracerObjet(nullptr, true, &t), "");
    TCustomTracable base;
    // The base class has no properties or contents, so its dump is only the opening line.
    EXPECT_EQ(TCustomTracable::TracerObjet(&base, true, &t), "TCustomTracable\r\n");
    EXPECT_EQ(base.TexteTrace(), "");
}

TEST(Tracable, ACompanionAnswersForItsControllerWhichDumpsItself) {
    TPorteur porteur;
    ITracable* parCompagnon = nullptr;
    ASSERT_TRUE(Supports(static_cast<IInterface*>(&porteur.Compagnon()), parCompagnon));
    EXPECT_EQ(parCompagnon, static_cast<ITracable*>(&porteur));
    TCustomTraceur t;
    EXPECT_EQ(TCustomTracable::TracerObjet(&porteur, false, &t), "TPorteur\r\n  Porte = oui\r\n");
    porteur.SetTraceActive(false);
    EXPECT_FALSE(porteur.Compagnon().GetTraceActive());
    EXPECT_EQ(TCustomTracable::TracerObjet(&porteur, false, &t), "");
}

TEST(Tracable, AnExceptionInsideADumpLeavesTheLevelRaised) {
    TLanceur lanceur;
    TCustomTraceur t;
    EXPECT_THROW(lanceur.Tracer(false, &t), std::runtime_error);
    // The exception escaped before the level was lowered, so the level stays at 1.
    EXPECT_EQ(t.Niveau(), 1);
}

}  // namespace
