// The room the disk gives to the file writes of this process, and the seam through which a test fills it.
//
// PlaceDisque(Demande) answers how many of the Demande bytes a write may pass to the system now: all of
// them, unless a TDisquePleinEssai lives, which lets through its count of bytes in all (across threads)
// and then none. A writer that is given 0 fails as on a full disk (ENOSPC); one given less writes that part
// and then fails, as a write cut by a full disk does. Every writer of files asks it before each write:
// TFileStream::Write, TFichierEnAjout::Ecrire and RemplacerFichier.
//
// REQUIRES: at most one TDisquePleinEssai at a time; it is for tests only.
#pragma once

#include <cstddef>
#include <cstdint>

namespace plateforme {

std::size_t PlaceDisque(std::size_t Demande) noexcept;

class TDisquePleinEssai {
  public:
    explicit TDisquePleinEssai(std::int64_t OctetsPermis);
    ~TDisquePleinEssai();
    TDisquePleinEssai(const TDisquePleinEssai&) = delete;
    TDisquePleinEssai& operator=(const TDisquePleinEssai&) = delete;
};

}  // namespace plateforme
