/*
 * A printer over a driver interface: the queue list, the selected queue and its mode are loaded
 * from the driver on first use, and the QPrinter device opens only when a state above psNoHandle
 * is asked for. DefinirEtat is the hub. Page metrics and the canvas handle move it to psHandleIC,
 * and BeginDoc moves it to psHandleDC. Any change of queue or mode drops it back to psNoHandle,
 * which frees the painter and the device. A job runs BeginDoc, then NewPage, then EndDoc or Abort;
 * VerifierImpression rejects a call made in the wrong phase, and EndDoc notifies the end-of-job
 * subscribers. Printer() creates the process-wide printer on first use.
 */
#include "ui/printing/krn_printer.h"

#include <QFontDatabase>
#include <QPainter>
#include <QPrinter>

#include <utility>

#include "platform/text/chaine_ressource.h"

TV_CHAINE_RESSOURCE(SPrinterIndexError, "Imprimante s\u00E9lectionn\u00E9e incorrecte");
TV_CHAINE_RESSOURCE(SNotPrinting, "L'imprimante n'imprime pas pour l'instant");
TV_CHAINE_RESSOURCE(SPrinting, "Impression en cours");
TV_CHAINE_RESSOURCE(SInvalidPrinterOp,
                    "Op\u00E9ration non support\u00E9e par l'imprimante s\u00E9lectionn\u00E9e");
TV_CHAINE_RESSOURCE(SNoDefaultPrinter, "Aucune imprimante par d\u00E9faut s\u00E9lectionn\u00E9e");
TV_CHAINE_RESSOURCE(SDeviceOnPort, "%s sur %s");

namespace {

[[noreturn]] void LeverErreurImprimante(const plateforme::TChaineRessource& Chaine) {
    throw EKrnPrinter(plateforme::ChargerChaineRessource(Chaine));
}

std::string NomDeviceSurPort(const std::string& Device, const std::string& Port) {
    std::string nom = plateforme::ChargerChaineRessource(SDeviceOnPort);
    for (const std::string* valeur : {&Device, &Port}) {
        // Each value replaces the first remaining %s. A loaded text with fewer markers leaves the
        // extra values out, so "%s" with device "lp" and port "usb" gives "lp".
        const std::size_t p = nom.find("%s");
        if (p == std::string::npos) break;
        nom.replace(p, 2, *valeur);
    }
    return nom;
}

std::unique_ptr<TKrnPrinter>& ImprimanteProcessus() {
    static std::unique_ptr<TKrnPrinter> imprimante;
    return imprimante;
}

}  // namespace

// ---- canvas

QPaintDevice& TKrnPrinterCanvas::Handle() {
    // Moving to psHandleIC opens the device if needed and, through DefinirHandle, hands it to this
    // canvas before Device_ is read.
    Imprimante_.DefinirEtat(TPrinterState::psHandleIC);
    if (Device_ == nullptr) LeverErreurImprimante(SPrinterIndexError);
    return *Device_;
}

QPainter& TKrnPrinterCanvas::Peintre() {
    return Imprimante_.Peintre();
}

// ---- printer

TKrnPrinter::TKrnPrinter(std::unique_ptr<IPiloteImpression> Pilote) : Pilote_(std::move(Pilote)) {}

TKrnPrinter::~TKrnPrinter() {
    // An active painter means a job is still running. The device is aborted before the painter
    // ends, so the partial job is abandoned.
    if (Peintre_ != nullptr && Peintre_->isActive()) {
        Device_->abort();
        Peintre_->end();
    }
    Peintre_.reset();
    // The canvas loses its handle before the device is freed, so it never points at a destroyed
    // QPrinter.
    if (Canvas_ != nullptr) Canvas_->DefinirHandle(nullptr);
    Device_.reset();
}

void TKrnPrinter::VerifierImpression(bool Valeur) const {
    if (Printing_ == Valeur) return;
    // Valeur is the phase required: true throws SNotPrinting when no job runs, and false throws
    // SPrinting during a job.
    LeverErreurImprimante(Valeur ? SNotPrinting : SPrinting);
}

void TKrnPrinter::AssurerListe() {
    if (ListeFaite_) return;
    // Built once; later calls reuse the cached entries, and SetPrinter may append to them.
    std::vector<TFileImpression> files = Pilote_->Files();
    Entrees_.clear();
    for (TFileImpression& f : files)
        Entrees_.push_back({f.Nom, {f.Pilote, f.Nom, f.Port}});
    Noms_.clear();
    for (const TEntree& e : Entrees_)
        Noms_.push_back(e.Nom);
    ListeFaite_ = true;
}

const std::vector<std::string>& TKrnPrinter::Printers() {
    AssurerListe();
    return Noms_;
}

const TKrnPrinterDevice& TKrnPrinter::Device(int Index) {
    AssurerListe();
    if (Index < 0 || Index >= static_cast<int>(Entrees_.size())) LeverErreurImprimante(SPrinterIndexError);
    return Entrees_[static_cast<std::size_t>(Index)].Device;
}

void TKrnPrinter::ChoisirImprimanteParDefaut() {
    AssurerListe();
    const std::string defaut = Pilote_->FileParDefaut();
    // An empty default name, and a default that matches no entry's device, both throw
    // SNoDefaultPrinter.
    if (defaut.empty()) LeverErreurImprimante(SNoDefaultPrinter);
    for (std::size_t i = 0; i < Entrees_.size(); ++i) {
        if (Entrees_[i].Device.Device == defaut) {
            SetPrinterIndex(static_cast<int>(i));
            return;
        }
    }
    LeverErreurImprimante(SNoDefaultPrinter);
}

int TKrnPrinter::PrinterIndex() {
    // -1 means no queue has been chosen yet; the first read selects the driver's default, which
    // may throw.
    if (Index_ == -1) ChoisirImprimanteParDefaut();
    return Index_;
}

void TKrnPrinter::SetPrinterIndex(int Valeur) {
    VerifierImpression(false);
    if (Valeur == -1) {
        ChoisirImprimanteParDefaut();
        return;
    }
    AssurerListe();
    if (Valeur < 0 || Valeur >= static_cast<int>(Entrees_.size())) LeverErreurImprimante(SPrinterIndexError);
    // The old queue's painter and device are released before the index changes; the fonts and mode
    // are reloaded for the new queue on next use.
    DefinirEtat(TPrinterState::psNoHandle);
    Index_ = Valeur;
    Fonts_.reset();
    Mode_.reset();
    ModeCharge_ = false;
}

void TKrnPrinter::SetPrinter(const std::string& Device, const std::string& Driver, const std::string& Port,
                             std::optional<TModeImpression> Mode) {
    VerifierImpression(false);
    Fonts_.reset();
    DefinirEtat(TPrinterState::psNoHandle);
    AssurerListe();
    int trouve = -1;
    for (std::size_t i = 0; i < Entrees_.size() && trouve < 0; ++i) {
        const TKrnPrinterDevice& d = Entrees_[i].Device;
        // A match needs the same device and either an entry without a port or the same port; the
        // first match wins.
        if (d.Device == Device && (d.Port.empty() || d.Port == Port)) trouve = static_cast<int>(i);
    }
    if (trouve < 0) {
        // An unknown device is appended, named from the "device on port" resource text, or by the
        // device alone when the port is empty.
        Entrees_.push_back({Port.empty() ? Device : NomDeviceSurPort(Device, Port), {Driver, Device, Port}});
        Noms_.push_back(Entrees_.back().Nom);
        trouve = static_cast<int>(Entrees_.size()) - 1;
    }
    Index_ = trouve;
    Mode_ = std::move(Mode);
    ModeCharge_ = true;
    // A mode passed in is kept as it is; otherwise the driver's default for the device is used.
    // ModeCharge_ stops ChargerMode from replacing either.
    if (!Mode_) Mode_ = Pilote_->ModeParDefaut(Device);
}

void TKrnPrinter::GetPrinter(std::string& Device, std::string& Driver, std::string& Port,
                             std::optional<TModeImpression>& Mode) {
    const TKrnPrinterDevice& d = this->Device(PrinterIndex());
    ChargerMode();
    Device = d.Device;
    Driver = d.Driver;
    Port = d.Port;
    Mode = Mode_;
}

void TKrnPrinter::ChargerMode() {
    if (ModeCharge_) return;
    const TKrnPrinterDevice& d = Device(PrinterIndex());
    Mode_ = Pilote_->ModeParDefaut(d.Device);
    ModeCharge_ = true;
}

TModeImpression& TKrnPrinter::ModeRequis() {
    ChargerMode();
    // When the driver gives no mode for a queue, every read or change of the mode throws
    // SInvalidPrinterOp.
    if (!Mode_) LeverErreurImprimante(SInvalidPrinterOp);
    return *Mode_;
}

void TKrnPrinter::LibererDevice() {
    if (Canvas_ != nullptr) Canvas_->DefinirHandle(nullptr);
    Peintre_.reset();
    Device_.reset();
}

void TKrnPrinter::DefinirEtat(TPrinterState Valeur) {
    if (Valeur == Etat_) return;
    if (Valeur == TPrinterState::psNoHandle) {
        VerifierImpression(false);
        LibererDevice();
        Etat_ = Valeur;
        return;
    }
    // A device context already held serves as the information context.
    if (Valeur == TPrinterState::psHandleIC && Etat_ == TPrinterState::psHandleDC) return;
    // The device opens with the loaded mode, or with a default-constructed mode when there is
    // none, and takes the title as document name when it is set.
    if (Device_ == nullptr) {
        const TKrnPrinterDevice& d = Device(PrinterIndex());
        ChargerMode();
        std::unique_ptr<QPrinter> device = Pilote_->Ouvrir(d.Device, Mode_.value_or(TModeImpression{}));
        if (device == nullptr) LeverErreurImprimante(SPrinterIndexError);
        if (!Title.empty()) device->setDocName(QString::fromStdString(Title));
        Device_ = std::move(device);
    }
    Etat_ = Valeur;
    // Any existing canvas is pointed at the device just opened or kept.
    if (Canvas_ != nullptr) Canvas_->DefinirHandle(Device_.get());
}

TKrnPrinterCanvas& TKrnPrinter::Canvas() {
    if (Canvas_ == nullptr) {
        Canvas_ = std::make_unique<TKrnPrinterCanvas>(*this);
        Canvas_->DefinirHandle(Device_.get());
    }
    return *Canvas_;
}

const QStringList& TKrnPrinter::Fonts() {
    // Cached until SetPrinterIndex or SetPrinter resets it.
    if (!Fonts_) Fonts_ = QFontDatabase::families();
    return *Fonts_;
}

void TKrnPrinter::BeginDoc() {
    VerifierImpression(false);
    DefinirEtat(TPrinterState::psHandleDC);
    // DefinirEtat may reuse a device opened earlier, so the title is written again here, even when
    // empty.
    Device_->setDocName(QString::fromStdString(Title));
    auto peintre = std::make_unique<QPainter>();
    // If the painter cannot begin, the function throws before Printing_ is set, so no job is
    // recorded as running.
    if (!peintre->begin(Device_.get())) LeverErreurImprimante(SPrinterIndexError);
    Peintre_ = std::move(peintre);
    Printing_ = true;
    Aborted_ = false;
    PageNumber_ = 1;
}

void TKrnPrinter::NewPage() {
    VerifierImpression(true);
    Device_->newPage();
    ++PageNumber_;
}

void TKrnPrinter::EndDoc() {
    VerifierImpression(true);
    // Abort arrives here with Aborted_ set, so the device is aborted before the painter ends. The
    // device itself stays open for later metric reads.
    if (Aborted_) Device_->abort();
    Peintre_->end();
    Peintre_.reset();
    Printing_ = false;
    Aborted_ = false;
    PageNumber_ = 0;
    // A copy: a callback may remove itself.
    const auto rappels = FinsImpression_;
    for (const auto& r : rappels)
        r.second();
}

void TKrnPrinter::Abort() {
    VerifierImpression(true);
    Aborted_ = true;
    EndDoc();
}

QPainter& TKrnPrinter::Peintre() {
    VerifierImpression(true);
    return *Peintre_;
}

TPrinterOrientation TKrnPrinter::Orientation() {
    return ModeRequis().Paysage ? TPrinterOrientation::poLandscape : TPrinterOrientation::poPortrait;
}

void TKrnPrinter::ChangerMode() {
    // A changed mode needs a reopened device, so the current one is dropped and the next metric
    // read opens it again.
    DefinirEtat(TPrinterState::psNoHandle);
}

void TKrnPrinter::SetOrientation(TPrinterOrientation Valeur) {
    VerifierImpression(false);
    ModeRequis().Paysage = Valeur == TPrinterOrientation::poLandscape;
    ChangerMode();
}

int TKrnPrinter::Copies() {
    return ModeRequis().Copies;
}

void TKrnPrinter::SetCopies(int Valeur) {
    VerifierImpression(false);
    ModeRequis().Copies = Valeur;
    ChangerMode();
}

bool TKrnPrinter::Collation() {
    return ModeRequis().Assemblees;
}

void TKrnPrinter::SetCollation(bool Valeur) {
    VerifierImpression(false);
    ModeRequis().Assemblees = Valeur;
    ChangerMode();
}

int TKrnPrinter::PageWidth() {
    DefinirEtat(TPrinterState::psHandleIC);
    return Device_->width();
}

int TKrnPrinter::PageHeight() {
    DefinirEtat(TPrinterState::psHandleIC);
    return Device_->height();
}

int TKrnPrinter::ResolutionX() {
    DefinirEtat(TPrinterState::psHandleIC);
    return Device_->logicalDpiX();
}

int TKrnPrinter::ResolutionY() {
    DefinirEtat(TPrinterState::psHandleIC);
    return Device_->logicalDpiY();
}

int TKrnPrinter::AjouterFinImpression(std::function<void()> Rappel) {
    // Numbers start at 1 and grow with each subscription, so a removed number is never handed out
    // again.
    FinsImpression_.emplace_back(++NumeroFin_, std::move(Rappel));
    return NumeroFin_;
}

void TKrnPrinter::RetirerFinImpression(int Numero) {
    std::erase_if(FinsImpression_, [Numero](const auto& r) { return r.first == Numero; });
}

TKrnPrinter& Printer() {
    std::unique_ptr<TKrnPrinter>& imprimante = ImprimanteProcessus();
    // Created on first call with the system driver.
    if (imprimante == nullptr) imprimante = std::make_unique<TKrnPrinter>(CreerPiloteImpressionSysteme());
    return *imprimante;
}

std::unique_ptr<TKrnPrinter> DefinirPrinter(std::unique_ptr<TKrnPrinter> Imprimante) {
    // Returns the previous printer, or nullptr if none existed. Passing nullptr makes the next
    // Printer() call create a system printer.
    return std::exchange(ImprimanteProcessus(), std::move(Imprimante));
}
