// Test support: a printing backend without a printing system. Its queues, default queue and settings are the
// test's; its devices write PDF files into the test's folder (11 x 15 inches, 300 dots per inch: 3300 x
// 4500 device pixels, the whole page printable), so that nothing needs a printer or a print server. It
// records what it opened.
#pragma once

#include <QPageSize>
#include <QPrinter>
#include <QString>

#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "ui/printing/krn_printer.h"
#include "ui/printing/pilote_impression.h"

class TPiloteImpressionEssai final : public IPiloteImpression {
  public:
    explicit TPiloteImpressionEssai(std::string Dossier) : Dossier_(std::move(Dossier)) {}

    std::vector<TFileImpression> Files() override {
        ++Enumerations;
        if (!ErreurSysteme.empty()) throw EKrnPrinter(ErreurSysteme);
        return FilesEssai;
    }
    std::string FileParDefaut() override { return Defaut; }
    std::optional<TModeImpression> ModeParDefaut(const std::string& Nom) override {
        auto it = Modes.find(Nom);
        if (it == Modes.end()) return std::nullopt;
        return it->second;
    }
    std::unique_ptr<QPrinter> Ouvrir(const std::string& Nom, const TModeImpression& Mode) override {
        Ouvertures.push_back({Nom, Mode});
        if (Refuses.count(Nom) != 0) return nullptr;
        auto imprimante = std::make_unique<QPrinter>(QPrinter::HighResolution);
        imprimante->setOutputFormat(QPrinter::PdfFormat);
        imprimante->setOutputFileName(QString::fromStdString(Fichier(Nom)));
        imprimante->setResolution(300);
        imprimante->setFullPage(true);
        imprimante->setPageSize(QPageSize(QSizeF(11, 15), QPageSize::Inch));
        AppliquerModeImpression(*imprimante, Mode);
        return imprimante;
    }

    std::string Fichier(const std::string& Nom) const { return Dossier_ + "/" + Nom + ".pdf"; }

    std::vector<TFileImpression> FilesEssai{{"Bureau", "Pilote PCL", ""}, {"Atelier", "Pilote PS", ""}};
    std::string Defaut = "Atelier";
    std::map<std::string, TModeImpression> Modes{{"Bureau", {}}, {"Atelier", {}}};
    std::map<std::string, int> Refuses;
    std::string ErreurSysteme;
    int Enumerations = 0;
    struct TOuverture {
        std::string Nom;
        TModeImpression Mode;
    };
    std::vector<TOuverture> Ouvertures;

  private:
    std::string Dossier_;
};
