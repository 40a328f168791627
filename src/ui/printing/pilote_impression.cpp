/*
 * Implements the backend on the widget library's printer classes. Queues come from the available
 * printers, each with its make and model as driver and an empty port, and the default comes from
 * the system's default name. A queue's own settings are read from a printer built on it. A device
 * is a high-resolution printer on the queue with the settings applied, and an unknown queue yields
 * no settings or nullptr.
 */
#include "ui/printing/pilote_impression.h"

#include <QPageLayout>
#include <QPrinter>
#include <QPrinterInfo>

#include <algorithm>

namespace {

class TPiloteImpressionSysteme final : public IPiloteImpression {
  public:
    std::vector<TFileImpression> Files() override {
        std::vector<TFileImpression> files;
        for (const QPrinterInfo& info : QPrinterInfo::availablePrinters())
            files.push_back({info.printerName().toStdString(), info.makeAndModel().toStdString(), {}});
        return files;
    }

    std::string FileParDefaut() override { return QPrinterInfo::defaultPrinterName().toStdString(); }

    std::optional<TModeImpression> ModeParDefaut(const std::string& Nom) override {
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(Nom));
        if (info.isNull()) return std::nullopt;
        QPrinter imprimante(info);
        TModeImpression mode;
        mode.Paysage = imprimante.pageLayout().orientation() == QPageLayout::Landscape;
        // A copy count below 1 is read as 1. The mode keeps its default Champs, with all three
        // fields.
        mode.Copies = std::max(1, imprimante.copyCount());
        mode.Assemblees = imprimante.collateCopies();
        return mode;
    }

    std::unique_ptr<QPrinter> Ouvrir(const std::string& Nom, const TModeImpression& Mode) override {
        const QPrinterInfo info = QPrinterInfo::printerInfo(QString::fromStdString(Nom));
        if (info.isNull()) return nullptr;
        auto imprimante = std::make_unique<QPrinter>(info, QPrinter::HighResolution);
        // A printer that the library reports as invalid counts as a queue that cannot be opened.
        if (!imprimante->isValid()) return nullptr;
        AppliquerModeImpression(*imprimante, Mode);
        return imprimante;
    }
};

}  // namespace

std::unique_ptr<IPiloteImpression> CreerPiloteImpressionSysteme() {
    return std::make_unique<TPiloteImpressionSysteme>();
}

// Only fields whose bit is set in Champs are touched. For example, Champs cmCopies with Copies 0
// sets one copy and leaves orientation and collation as the device had them.
void AppliquerModeImpression(QPrinter& Imprimante, const TModeImpression& Mode) {
    if (Mode.Champs & cmOrientation)
        Imprimante.setPageOrientation(Mode.Paysage ? QPageLayout::Landscape : QPageLayout::Portrait);
    if (Mode.Champs & cmCopies) Imprimante.setCopyCount(std::max(1, Mode.Copies));
    if (Mode.Champs & cmCollation) Imprimante.setCollateCopies(Mode.Assemblees);
}
