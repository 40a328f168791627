// The process-wide printer object of the toolkit, on a printing backend (pilote_impression.h): the list of
// the machine's printers, the chosen printer with its device and settings, the page size and orientation,
// the print job and the printer canvas.
//
// Printers: built on first request, one entry per print queue, named by the queue, each with its
// TKrnPrinterDevice (driver, device, port); an entry added by SetPrinter for a device with a port is named
// "%s sur %s" (device, port). PrinterIndex: -1 until the default printer is chosen; reading it then chooses
// the system's default queue, whose entry becomes current; no default queue, or no entry by its name,
// raises "Aucune imprimante par défaut sélectionnée".
// States (Etat): no handle, information context, device context. Asking for a context opens a device on
// the current entry with the settings (the queue's own when none were given); a printer already holding
// the device context keeps it when the information context is asked; a device that cannot be opened
// raises "Imprimante sélectionnée incorrecte". Going back to no handle requires no job, detaches the
// canvas and drops the device. The canvas always follows the device.
// SetPrinter (device, driver, port, settings): requires no job; adopts the settings given; releases the
// fonts; drops the device; makes the entry with that device name (and port, when the entry has one)
// current, or adds one; without settings, takes the queue's own (none when the system gives none).
// Capabilities: the fields of the settings.
// Job: BeginDoc (requires no job; device context, first page, PageNumber 1), NewPage (requires a job),
// EndDoc (requires a job; ends the page, then unless aborted the document; job state and page number
// reset), Abort (the job is dropped, then EndDoc).
// Orientation, Copies, Collation read and change the settings; without settings "Opération non supportée
// par l'imprimante sélectionnée"; a change requires no job and drops the device. PageWidth, PageHeight,
// ResolutionX, ResolutionY: the information context's printable page in device pixels and its dots per
// inch.
// Errors raise EKrnPrinter with the texts of the program's resource strings: "Imprimante sélectionnée
// incorrecte", "L'imprimante n'imprime pas pour l'instant" (an operation needs a job), "Impression en
// cours" (an operation needs no job), "Opération non supportée par l'imprimante sélectionnée", "Aucune
// imprimante par défaut sélectionnée". Nothing waits for a printer: without one every operation raises.
//
// TKrnPrinterCanvas: the printer's canvas. Handle() puts the printer in the information-context state and
// answers its device; Peintre(), the painter of the job, first requires that the printer is printing.
//
// Printer(): the toolkit's printer, made on first use on the system's backend; DefinirPrinter replaces it
// (tests; nullptr frees it, as the widget application does when it ends). Main thread only.
#pragma once

#include <QStringList>

#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "ui/printing/pilote_impression.h"

class QPaintDevice;
class QPainter;
class QPrinter;
class TKrnPrinter;

class EKrnPrinter : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

struct TKrnPrinterDevice {
    std::string Driver;
    std::string Device;
    std::string Port;
};

enum class TPrinterState { psNoHandle, psHandleIC, psHandleDC };
enum class TPrinterOrientation { poPortrait, poLandscape };

class TKrnPrinterCanvas {
  public:
    explicit TKrnPrinterCanvas(TKrnPrinter& Imprimante) : Imprimante_(Imprimante) {}
    TKrnPrinterCanvas(const TKrnPrinterCanvas&) = delete;
    TKrnPrinterCanvas& operator=(const TKrnPrinterCanvas&) = delete;

    QPaintDevice& Handle();
    bool HandleAllocated() const noexcept { return Device_ != nullptr; }
    QPainter& Peintre();

    // Set by the printer when its device changes.
    void DefinirHandle(QPaintDevice* Device) noexcept { Device_ = Device; }

  private:
    TKrnPrinter& Imprimante_;
    QPaintDevice* Device_ = nullptr;
};

class TKrnPrinter {
  public:
    explicit TKrnPrinter(std::unique_ptr<IPiloteImpression> Pilote);
    ~TKrnPrinter();
    TKrnPrinter(const TKrnPrinter&) = delete;
    TKrnPrinter& operator=(const TKrnPrinter&) = delete;

    const std::vector<std::string>& Printers();
    const TKrnPrinterDevice& Device(int Index);
    int PrinterIndex();
    // -1 chooses the default printer; an index out of the list raises "Imprimante sélectionnée incorrecte".
    void SetPrinterIndex(int Valeur);
    void SetPrinter(const std::string& Device, const std::string& Driver, const std::string& Port,
                    std::optional<TModeImpression> Mode);
    // The current entry's device and the settings (the queue's own when none were given).
    void GetPrinter(std::string& Device, std::string& Driver, std::string& Port,
                    std::optional<TModeImpression>& Mode);
    unsigned Capabilities() const noexcept { return Mode_ ? Mode_->Champs : 0u; }

    TPrinterState Etat() const noexcept { return Etat_; }
    void DefinirEtat(TPrinterState Valeur);

    TKrnPrinterCanvas& Canvas();
    const QStringList& Fonts();

    std::string Title;
    void BeginDoc();
    void NewPage();
    void EndDoc();
    void Abort();
    bool Printing() const noexcept { return Printing_; }
    bool Aborted() const noexcept { return Aborted_; }
    int PageNumber() const noexcept { return PageNumber_; }
    QPainter& Peintre();

    TPrinterOrientation Orientation();
    void SetOrientation(TPrinterOrientation Valeur);
    int Copies();
    void SetCopies(int Valeur);
    bool Collation();
    void SetCollation(bool Valeur);
    int PageWidth();
    int PageHeight();
    int ResolutionX();
    int ResolutionY();

    // Called once each job has ended (EndDoc, Abort); returns a number for RetirerFinImpression.
    int AjouterFinImpression(std::function<void()> Rappel);
    void RetirerFinImpression(int Numero);

    // Raises "Impression en cours" (Valeur false) or "L'imprimante n'imprime pas pour l'instant" (Valeur
    // true) unless the job state is Valeur.
    void VerifierImpression(bool Valeur) const;

  private:
    struct TEntree {
        std::string Nom;
        TKrnPrinterDevice Device;
    };
    void AssurerListe();
    void ChoisirImprimanteParDefaut();
    // The settings of the current entry, read from the queue when none were given.
    TModeImpression& ModeRequis();
    void ChargerMode();
    void ChangerMode();
    void LibererDevice();

    std::unique_ptr<IPiloteImpression> Pilote_;
    std::unique_ptr<TKrnPrinterCanvas> Canvas_;
    std::optional<QStringList> Fonts_;
    bool ListeFaite_ = false;
    std::vector<TEntree> Entrees_;
    std::vector<std::string> Noms_;
    int Index_ = -1;
    bool Printing_ = false, Aborted_ = false;
    int PageNumber_ = 0;
    TPrinterState Etat_ = TPrinterState::psNoHandle;
    std::optional<TModeImpression> Mode_;
    bool ModeCharge_ = false;
    std::unique_ptr<QPrinter> Device_;
    std::unique_ptr<QPainter> Peintre_;
    std::vector<std::pair<int, std::function<void()>>> FinsImpression_;
    int NumeroFin_ = 0;
};

TKrnPrinter& Printer();
// Replaces the toolkit's printer and answers the previous one (nullptr when none was made).
std::unique_ptr<TKrnPrinter> DefinirPrinter(std::unique_ptr<TKrnPrinter> Imprimante);
