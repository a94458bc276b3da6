// The reading save stream and the SAVT block reader.
#include "utils/StreamGrabacionLectura.h"

#include "utils/Fichero.h"
#include "utils/Memoria.h"

#include <cstring>
#include <string>

// Loads a whole SAVT block into memory and then hands its bytes out in order. LoadBloque checks
// the tag, the length and the end of the file before it sets inicio_ and fin_, so a failed load
// leaves the stream empty. Read moves siguiente_ towards fin_ and marks the stream failed when
// asked for more than is left.
StreamGrabacionLectura::~StreamGrabacionLectura() { Vacia(); }

void StreamGrabacionLectura::Vacia() {
    FreeMemoria(inicio_);
    inicio_ = nullptr;
    siguiente_ = 0;
    fin_ = 0;
}

bool StreamGrabacionLectura::HayBytesDetras(Fichero* fichero, uint8_t* bloque) {
    // The file is one block: anything after it is not ours to ignore.
    uint8_t byte = 0;
    if (fichero->Read(&byte, 1) != 1) return false;
    FreeMemoria(bloque);
    // The probe byte has already moved the position, hence the pos - 1 below: total 120 and pos
    // 101 give 20 trailing bytes.
    const int32_t total = fichero->GetTamano(), pos = fichero->Tell();
    std::string motivo = "saved game has trailing bytes after its block";
    if (total > 0 && pos > 0 && total >= pos - 1)
        motivo = "saved game has " + std::to_string(total - (pos - 1)) + " trailing bytes after its block";
    MarcaError(motivo.c_str());
    return true;
}

int StreamGrabacionLectura::LoadBloque(Fichero* fichero) {
    Vacia();
    LimpiaError();
    if (!fichero) {
        MarcaError("no save file");
        return 1;
    }
    uint8_t cabecera[8];
    if (fichero->Read(cabecera, 4) != 4 || std::memcmp(cabecera, "SAVT", 4) != 0) {
        MarcaError("not a saved game (no SAVT block)");
        return 1;
    }
    if (fichero->Read(cabecera + 4, 4) != 4) {
        MarcaError("saved game ends inside its header");
        return 1;
    }
    // Each byte is widened to unsigned before its shift; a top byte of 0x80 or more makes the
    // result negative, which is refused next.
    int32_t largo = int32_t(uint32_t(cabecera[4]) | uint32_t(cabecera[5]) << 8 | uint32_t(cabecera[6]) << 16 |
                            uint32_t(cabecera[7]) << 24);
    if (largo < 0) {
        MarcaError("saved game has a negative length");
        return 1;
    }
    if (largo == 0) return HayBytesDetras(fichero, nullptr) ? 1 : 0;
    // A lying length must not make us allocate more than the file can hold.
    int32_t total = fichero->GetTamano();
    int32_t pos = fichero->Tell();
    // With total 100 and pos 8, the length may be 92 at most. Without a usable file size the short
    // Read below catches the case.
    if (total > 0 && pos >= 0 && int64_t(largo) > int64_t(total) - int64_t(pos)) {
        MarcaError("saved game is shorter than its stored length");
        return 1;
    }
    uint8_t* bloque = static_cast<uint8_t*>(AllocMemoria(size_t(largo)));
    if (!bloque) {
        MarcaError("out of memory for the saved game");
        return 1;
    }
    if (fichero->Read(bloque, largo) != largo) {
        FreeMemoria(bloque);
        MarcaError("saved game is shorter than its stored length");
        return 1;
    }
    // HayBytesDetras has freed the block when it returns true, so it must not be freed again here;
    // the stream owns it only from the next line on.
    if (HayBytesDetras(fichero, bloque)) return 1;
    inicio_ = bloque;
    fin_ = largo;
    return 0;
}

int32_t StreamGrabacionLectura::Read(void* buffer, int32_t n) {
    if (n <= 0 || !buffer) return 0;
    int32_t copia = fin_ - siguiente_;
    if (copia > n) copia = n;
    if (copia > 0) {
        std::memcpy(buffer, inicio_ + siguiente_, size_t(copia));
        siguiente_ += copia;
    }
    if (copia < n) MarcaError("saved game data ends early");
    return copia;
}
