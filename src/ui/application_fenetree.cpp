#include "ui/application_fenetree.h"

#include <QApplication>

#include "ui/lists/saisie/saisie_en_place.h"
#include "ui/palettes_x11.h"
#include "ui/polices_conception.h"
#include "ui/printing/krn_printer.h"

namespace {

class TApplicationFenetreeQt final : public QApplication {
  public:
    TApplicationFenetreeQt(int& argc, char** argv, plateforme::TApplicationPlateforme& Plateforme)
        : QApplication(argc, argv), plateforme_(Plateforme) {}
    // The toolkit's printer goes with the application it prints for.
    ~TApplicationFenetreeQt() override { DefinirPrinter(nullptr); }

    bool notify(QObject* receveur, QEvent* evenement) override {
        try {
            return QApplication::notify(receveur, evenement);
        } catch (...) {
            plateforme_.TraiterException(std::current_exception());
            return false;
        }
    }

  private:
    plateforme::TApplicationPlateforme& plateforme_;
};

}  // namespace

QCoreApplication* CreerApplicationFenetree(int& argc, char** argv,
                                           plateforme::TApplicationPlateforme& Plateforme) {
    auto* application = new TApplicationFenetreeQt(argc, argv, Plateforme);
    // The designed fonts, mapped onto the installed fonts of the same metrics.
    InstallerPolicesConception();
    // The toolkit's in-place entry fields answer whether an entry is open and end it.
    InstallerChampsSaisie();
    // On an X server every window shows in the screen pictures as on the display.
    InstallerPalettesFenetresX11(*application);
    return application;
}
