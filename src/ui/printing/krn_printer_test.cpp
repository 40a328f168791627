// The printer object on a fake printing backend (pilote_impression_essai_test.h): the entries and the
// default choice, each error text, the settings a device is opened with, the states and the job, and one
// page printed to a PDF file in the test's folder.
#include "ui/printing/krn_printer.h"

#include <gtest/gtest.h>

#include <QPainter>
#include <QPrinter>
#include <QTemporaryDir>

#include <fstream>
#include <functional>
#include <iterator>
#include <string>

#include "platform/text/texte_cp1252.h"
#include "ui/printing/pilote_impression_essai_test.h"

namespace {

// Each test gets a fresh temporary folder, a fake backend that writes its PDF files there, and a
// printer that owns that backend. Pilote still points at the fake after ownership moves, so tests
// can change its queues and read what it recorded. The pointer stays valid while Imprimante lives.
class KrnPrinter : public testing::Test {
  protected:
    KrnPrinter() {
        // Dossier is declared before Pilote and Imprimante, so it already exists here. Members are
        // destroyed in reverse order, so the printer and its backend go before the folder is
        // removed.
        auto pilote = std::make_unique<TPiloteImpressionEssai>(Dossier.path().toStdString());
        Pilote = pilote.get();
        Imprimante = std::make_unique<TKrnPrinter>(std::move(pilote));
    }
    // The text of the EKrnPrinter that Action raises, in UTF-8 ("" when none).
    static std::string ErreurImprimante(const std::function<void()>& Action) {
        // Only EKrnPrinter is caught, so any other exception leaves the helper and fails the test.
        // The message is converted from CP1252 so it can be compared with the UTF-8 constants
        // below.
        try {
            Action();
        } catch (const EKrnPrinter& e) {
            return plateforme::Cp1252VersUtf8(e.what());
        }
        return {};
    }
    QTemporaryDir Dossier;
    TPiloteImpressionEssai* Pilote = nullptr;
    std::unique_ptr<TKrnPrinter> Imprimante;
};

// The expected texts, in UTF-8, with their accented letters written as escapes.
const std::string kIncorrecte = "Imprimante s\u00E9lectionn\u00E9e incorrecte";
const std::string kNImprimePas = "L'imprimante n'imprime pas pour l'instant";
const std::string kEnCours = "Impression en cours";
const std::string kNonSupportee = "Op\u00E9ration non support\u00E9e par l'imprimante s\u00E9lectionn\u00E9e";
const std::string kAucuneParDefaut = "Aucune imprimante par d\u00E9faut s\u00E9lectionn\u00E9e";

TEST_F(KrnPrinter, EntriesAreTheQueuesAndTheDefaultOneIsChosenOnFirstRead) {
    // Nothing is enumerated before the first read, because the list is built on demand. The
    // default, Atelier, is the fake's second queue, hence index 1.
    EXPECT_EQ(Pilote->Enumerations, 0);
    EXPECT_EQ(Imprimante->Printers(), (std::vector<std::string>{"Bureau", "Atelier"}));
    EXPECT_EQ(Imprimante->PrinterIndex(), 1);
    EXPECT_EQ(Imprimante->Device(1).Device, "Atelier");
    EXPECT_EQ(Imprimante->Device(1).Driver, "Pilote PS");
    EXPECT_EQ(Imprimante->Device(1).Port, "");
    EXPECT_EQ(Pilote->Enumerations, 1);
    Imprimante->SetPrinterIndex(0);
    EXPECT_EQ(Imprimante->PrinterIndex(), 0);
    // Choosing -1 again picks the default from the list already built, so Enumerations stays 1.
    Imprimante->SetPrinterIndex(-1);
    EXPECT_EQ(Imprimante->PrinterIndex(), 1);
    EXPECT_EQ(Pilote->Enumerations, 1);
}

TEST_F(KrnPrinter, EachErrorRaisesItsText) {
    struct Cas {
        const char* Nom;
        std::function<void(TPiloteImpressionEssai&)> Preparer;
        std::function<void(TKrnPrinter&)> Action;
        std::string Texte;
    };
    const auto rien = [](TPiloteImpressionEssai&) {};
    // Clearing both the queues and the default leaves no printer, so a job, the page size and the
    // canvas all fail when the default is chosen. Refuses makes the fake's Ouvrir answer nullptr
    // for Atelier. Emptying Modes leaves no settings. ErreurSysteme makes Files throw its own
    // text, which reaches the caller unchanged.
    const Cas cas[] = {
        {"no default queue", [](TPiloteImpressionEssai& p) { p.Defaut.clear(); },
         [](TKrnPrinter& i) { i.PrinterIndex(); }, kAucuneParDefaut},
        {"a default queue missing from the list", [](TPiloteImpressionEssai& p) { p.Defaut = "Ailleurs"; },
         [](TKrnPrinter& i) { i.PrinterIndex(); }, kAucuneParDefaut},
        {"no printer at all, a job",
         [](TPiloteImpressionEssai& p) { p.FilesEssai.clear(), p.Defaut.clear(); },
         [](TKrnPrinter& i) { i.BeginDoc(); }, kAucuneParDefaut},
        {"no printer at all, the page",
         [](TPiloteImpressionEssai& p) { p.FilesEssai.clear(), p.Defaut.clear(); },
         [](TKrnPrinter& i) { i.PageWidth(); }, kAucuneParDefaut},
        {"no printer at all, the canvas",
         [](TPiloteImpressionEssai& p) { p.FilesEssai.clear(), p.Defaut.clear(); },
         [](TKrnPrinter& i) { i.Canvas().Handle(); }, kAucuneParDefaut},
        {"an index past the list", rien, [](TKrnPrinter& i) { i.SetPrinterIndex(2); }, kIncorrecte},
        {"a device that cannot be opened", [](TPiloteImpressionEssai& p) { p.Refuses["Atelier"] = 1; },
         [](TKrnPrinter& i) { i.PageHeight(); }, kIncorrecte},
        {"a page outside a job", rien, [](TKrnPrinter& i) { i.NewPage(); }, kNImprimePas},
        {"an end outside a job", rien, [](TKrnPrinter& i) { i.EndDoc(); }, kNImprimePas},
        {"drawing outside a job", rien, [](TKrnPrinter& i) { i.Canvas().Peintre(); }, kNImprimePas},
        {"a second job", rien, [](TKrnPrinter& i) { i.BeginDoc(), i.BeginDoc(); }, kEnCours},
        {"another printer during a job", rien, [](TKrnPrinter& i) { i.BeginDoc(), i.SetPrinterIndex(0); },
         kEnCours},
        {"the orientation during a job", rien,
         [](TKrnPrinter& i) { i.BeginDoc(), i.SetOrientation(TPrinterOrientation::poLandscape); }, kEnCours},
        {"no handle during a job", rien,
         [](TKrnPrinter& i) { i.BeginDoc(), i.DefinirEtat(TPrinterState::psNoHandle); }, kEnCours},
        {"no settings for the orientation", [](TPiloteImpressionEssai& p) { p.Modes.clear(); },
         [](TKrnPrinter& i) { i.Orientation(); }, kNonSupportee},
        {"no settings for the copies", [](TPiloteImpressionEssai& p) { p.Modes.clear(); },
         [](TKrnPrinter& i) { i.SetCopies(2); }, kNonSupportee},
        {"a failure of the system", [](TPiloteImpressionEssai& p) { p.ErreurSysteme = "Serveur absent"; },
         [](TKrnPrinter& i) { i.Printers(); }, "Serveur absent"},
    };
    // Each case has its own folder and fake. Preparer edits the fake before the printer takes it,
    // so the first read already sees the change.
    for (const Cas& c : cas) {
        SCOPED_TRACE(c.Nom);
        QTemporaryDir dossier;
        auto pilote = std::make_unique<TPiloteImpressionEssai>(dossier.path().toStdString());
        c.Preparer(*pilote);
        TKrnPrinter imprimante(std::move(pilote));
        EXPECT_EQ(ErreurImprimante([&] { c.Action(imprimante); }), c.Texte);
        // The job cases leave their first BeginDoc running, so the job is aborted before the
        // printer is destroyed.
        if (imprimante.Printing()) imprimante.Abort();
    }
}

TEST_F(KrnPrinter, SetPrinterFindsOrAddsTheEntryAndTakesItsSettings) {
    TModeImpression paysage;
    paysage.Paysage = true;
    paysage.Copies = 3;
    Pilote->Modes["Bureau"] = paysage;
    // Bureau with an empty port matches entry 0 by device name, even with another driver. With no
    // settings given, the queue's own (landscape, 3 copies) are taken.
    Imprimante->SetPrinter("Bureau", "autre pilote", "", std::nullopt);
    EXPECT_EQ(Imprimante->PrinterIndex(), 0);
    EXPECT_EQ(Imprimante->Orientation(), TPrinterOrientation::poLandscape);
    EXPECT_EQ(Imprimante->Copies(), 3);

    TModeImpression copies;
    copies.Champs = cmCopies;
    copies.Copies = 2;
    // A device with a port that is not in the list is added as a third entry, named with "sur" and
    // the port. Its settings are the ones given, so Capabilities holds only cmCopies.
    Imprimante->SetPrinter("Traceur", "Pilote HPGL", "usb1", copies);
    EXPECT_EQ(Imprimante->Printers().back(), "Traceur sur usb1");
    EXPECT_EQ(Imprimante->PrinterIndex(), 2);
    EXPECT_EQ(Imprimante->Capabilities(), unsigned{cmCopies});
    std::string device, driver, port;
    std::optional<TModeImpression> mode;
    Imprimante->GetPrinter(device, driver, port, mode);
    EXPECT_EQ(device + "|" + driver + "|" + port, "Traceur|Pilote HPGL|usb1");
    EXPECT_EQ(mode, copies);

    // The same device on the same port is found again.
    Imprimante->SetPrinter("Traceur", "Pilote HPGL", "usb1", copies);
    EXPECT_EQ(Imprimante->Printers().size(), 3u);
}

TEST_F(KrnPrinter, TheSettingsReachTheDeviceAndTheContextsFollowTheStates) {
    EXPECT_EQ(Imprimante->Etat(), TPrinterState::psNoHandle);
    // Reading the page opens the information context on the default queue, Atelier. The fake page
    // is 11 x 15 inches at 300 dpi, which gives 3300 x 4500 in portrait.
    const int largeurPortrait = Imprimante->PageWidth();
    EXPECT_EQ(Imprimante->Etat(), TPrinterState::psHandleIC);
    EXPECT_EQ(Imprimante->ResolutionX(), 300);
    EXPECT_EQ(largeurPortrait, 3300);
    EXPECT_EQ(Imprimante->PageHeight(), 4500);

    Imprimante->SetOrientation(TPrinterOrientation::poLandscape);
    Imprimante->SetCopies(2);
    Imprimante->SetCollation(true);
    // Each setter drops the device, so the state is back to no handle. The next read reopens it in
    // landscape with width 4500, and Ouvertures records the settings it was opened with.
    EXPECT_EQ(Imprimante->Etat(), TPrinterState::psNoHandle);
    EXPECT_EQ(Imprimante->PageWidth(), 4500);
    ASSERT_FALSE(Pilote->Ouvertures.empty());
    const TModeImpression& mode = Pilote->Ouvertures.back().Mode;
    EXPECT_TRUE(mode.Paysage);
    EXPECT_EQ(mode.Copies, 2);
    EXPECT_TRUE(mode.Assemblees);

    // A job holds the device context; asking for the information context keeps it.
    Imprimante->BeginDoc();
    EXPECT_EQ(Imprimante->Etat(), TPrinterState::psHandleDC);
    Imprimante->DefinirEtat(TPrinterState::psHandleIC);
    EXPECT_EQ(Imprimante->Etat(), TPrinterState::psHandleDC);
    EXPECT_TRUE(Imprimante->Canvas().HandleAllocated());
    Imprimante->NewPage();
    // NewPage counts on from the 1 that BeginDoc set.
    EXPECT_EQ(Imprimante->PageNumber(), 2);
    Imprimante->Abort();
    EXPECT_FALSE(Imprimante->Printing());
    // Abort ends the job through EndDoc, which resets the job state, so Aborted reads false again
    // and the page number is 0.
    EXPECT_FALSE(Imprimante->Aborted());
    EXPECT_EQ(Imprimante->PageNumber(), 0);
    // With no job left, going back to no handle is allowed and detaches the canvas.
    Imprimante->DefinirEtat(TPrinterState::psNoHandle);
    EXPECT_FALSE(Imprimante->Canvas().HandleAllocated());
}

TEST_F(KrnPrinter, OnePagePrintedToAPdfFile) {
    Imprimante->Title = "Emploi du temps";
    int fins = 0;
    // The callback counts job ends, to check that it runs once for this job.
    Imprimante->AjouterFinImpression([&fins] { ++fins; });
    Imprimante->BeginDoc();
    EXPECT_TRUE(Imprimante->Printing());
    EXPECT_EQ(Imprimante->PageNumber(), 1);
    QPainter& peintre = Imprimante->Canvas().Peintre();
    peintre.drawRect(100, 100, 1000, 500);
    peintre.drawText(150, 400, QStringLiteral("Lundi 8h00"));
    Imprimante->EndDoc();
    EXPECT_FALSE(Imprimante->Printing());
    EXPECT_EQ(fins, 1);

    // The fake writes the default queue's output to Atelier.pdf in the test folder. It is read
    // after EndDoc has ended the document.
    std::ifstream f(Pilote->Fichier("Atelier"), std::ios::binary);
    ASSERT_TRUE(f.good());
    const std::string pdf((std::istreambuf_iterator<char>(f)), std::istreambuf_iterator<char>());
    // rfind from position 0 checks that the header is at the very start. A /Count 1 with no /Count
    // 2 shows a single page, and %%EOF shows a finished file.
    EXPECT_EQ(pdf.rfind("%PDF-", 0), 0u);
    EXPECT_NE(pdf.find("/Count 1"), std::string::npos);
    EXPECT_EQ(pdf.find("/Count 2"), std::string::npos);
    EXPECT_NE(pdf.find("%%EOF"), std::string::npos);
}

}  // namespace
