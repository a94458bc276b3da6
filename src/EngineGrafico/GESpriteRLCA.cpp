// "rlcA" animations.
#include "EngineGrafico/GESpriteRLCA.h"

#include "EngineGrafico/LectorStream.h"
#include "LibreriaGrafica/GEAreaDibujo.h"
#include "LibreriaGrafica/LimitesImagen.h"
#include "utils/GestorFicheros.h"
#include "utils/LectorBytes.h"
#include "utils/RutasInstalacion.h"
#include "utils/TextoSinCaso.h"

#include <cstdio>
#include <cstring>
#include <string>

// The disk fallback also runs when there is no manager, and joins folder and name without adding a
// separator. Lee only borrows the open file, which is closed here whether or not the reading
// succeeded.
int GESpriteRLCA::Carga(const char* nombre) {
    if (!nombre) return 1;
    Fichero* f = g_GestorFicheros ? g_GestorFicheros->Open(nombre, 0) : nullptr;
    if (!f) {
        std::string ruta = std::string(g_RutasInstalacion ? g_RutasInstalacion->GetDirCd() : "") + nombre;
        f = GestorFicheros::OpenDisco(ruta.c_str(), 0);
    }
    if (!f) return 1;
    const int r = Lee(f);
    CloseFichero(f);
    return r;
}

void GESpriteRLCA::Libera() {
    if (!cargado) return;
    fondo.Libera();
    entradas.Free();
    cargado = 0;
}

// Layout: a 16-byte header (tag, width, height, entry count), the 16-bit background rows, then the
// entries one after another. Each entry reads on from where the previous one left the stream, so
// the order of these steps is the format.
int GESpriteRLCA::Lee(Fichero* f) {
    Libera();
    if (!f) return 1;
    LectorStream r(f);
    uint8_t cab[kCabecera];
    if (!r.Lee(cab, kCabecera) || std::memcmp(cab, "rlcA", 4) != 0) return 1;
    LectorBytes lb(cab + 4, kCabecera - 4);
    uint32_t w = 0, h = 0, n = 0;
    lb.LeeUint32(w);
    lb.LeeUint32(h);
    lb.LeeUint32(n);
    // The product is taken in 64 bits, and the side limits tested before it is compared keep it
    // from wrapping.
    const uint64_t bytes = uint64_t(w) * h * 2;
    if (w == 0 || h == 0 || w > uint32_t(INT32_MAX) || h > uint32_t(INT32_MAX) || ImagenDemasiadoGrande(w, h) ||
        bytes > r.Restante())
        return 1;
    if (fondo.Crea(int32_t(w), int32_t(h), 16) != 0) return 1;
    cargado = 1;
    // Used once the background exists: it drops background and entries together, so a failure
    // halfway never leaves a partly loaded animation marked as loaded.
    auto Falla = [this]() {
        fondo.Libera();
        entradas.Free();
        cargado = 0;
        return 1;
    };
    for (uint32_t y = 0; y < h; y++)
        if (!r.Lee(fondo.GetFila(int32_t(y)), w * 2)) return Falla();
    fondo.puntoX = fondo.puntoY = 0;
    // Every entry takes at least its header.
    if (n > r.Restante() / GESpriteRLCS::kCabecera) return Falla();
    entradas.Free();
    if (!entradas.Init(int32_t(n), 1) || (n > 0 && entradas.AddElementos(int32_t(n)) < 0)) return Falla();
    for (uint32_t i = 0; i < n; i++)
        if (entradas[int32_t(i)].Carga(f) != 0) return Falla();
    return 0;
}

// The background goes first because the entries are laid over it, in file order. An unloaded entry
// sets the result to 1 but the rest are still drawn; a loaded one whose position gives no frame is
// skipped without an error.
int GESpriteRLCA::Draw(GEAreaDibujo& area, float x, float y) {
    if (!cargado) return 1;
    area.DrawBitmapZoom(x, y, 1.0f, &fondo, 0, nullptr, DIBUJO_NORMAL, 32, nullptr);
    int r = 0;
    for (int32_t i = 0; i < entradas.GetNumElementos(); i++) {
        GESpriteRLCS& e = entradas[i];
        if (!e.cargado) {
            r = 1;
            continue;
        }
        if (GEBitmapRLC* b = e.GetBitmapActual())
            area.DrawBitmapZoom(x + e.offsetX, y + e.offsetY, 1.0f, b, 0, nullptr, DIBUJO_NORMAL, 32, nullptr);
    }
    return r;
}

int32_t GESpriteRLCA::BuscaEntrada(const char* nombre) const {
    if (!cargado || !nombre) return -1;
    for (int32_t i = 0; i < entradas.GetNumElementos(); i++) {
        // A stored name may fill all 32 bytes with no terminator; the extra zeroed byte ends the
        // copy.
        char propio[GESpriteRLCS::kNombre + 1] = {};
        std::memcpy(propio, entradas[i].nombre, GESpriteRLCS::kNombre);
        if (IgualTextoSinCaso(propio, nombre, GESpriteRLCS::kNombre)) return i;
    }
    return -1;
}
