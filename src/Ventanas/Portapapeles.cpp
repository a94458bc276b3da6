// The clipboard as the text fields use it.
#include "Ventanas/Portapapeles.h"

#include "Plataforma/Video.h"

#include <cstring>
#include <vector>

// Hands text to the platform clipboard and pastes it back into a caller's fixed buffer, cut to
// fit.
int CopiaTextoPortapapeles(const char* texto) { return PlataformaPortapapelesCopia(texto); }

void PegaTextoPortapapeles(char* buffer, size_t tamano) {
    if (!buffer || tamano == 0) return;
    std::vector<char> t;
    if (!PlataformaPortapapelesPega(t)) return;
    // One byte stays for the terminator: tamano 8 takes at most 7.
    size_t n = t.size() < tamano - 1 ? t.size() : tamano - 1;
    std::memcpy(buffer, t.data(), n);
    buffer[n] = '\0';
}
